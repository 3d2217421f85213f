#pragma once

#include "OwnEngineWordApplication.h"
#include "RtfDocument.h"

// "Word.Application" served by our own RTF engine.
using RtfWordApplication = OwnEngineWordApplication<rtf::RtfDocument>;
