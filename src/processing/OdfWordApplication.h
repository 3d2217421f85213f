#pragma once

#include "OdfDocument.h"
#include "OwnEngineWordApplication.h"

// "Word.Application" served by our own OpenDocument text engine.
using OdfWordApplication = OwnEngineWordApplication<odf::OdfDocument>;
