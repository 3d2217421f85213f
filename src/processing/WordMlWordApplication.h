#pragma once

#include "OwnEngineWordApplication.h"
#include "WordMlDocument.h"

// "Word.Application" served by our own Word 2003 XML engine.
using WordMlWordApplication = OwnEngineWordApplication<wordml::WordMlDocument>;
