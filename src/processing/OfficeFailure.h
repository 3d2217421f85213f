#pragma once

#include "Failure.h"
#include "OfficeError.h"

// Our failure for an error of the office engine: its sentence, with its kind as the reason a
// report gives; Failure::ServerUnavailable when our LibreOffice went in the middle of the call.
Failure OfficeFailure(const office::OfficeError& error);
ReasonCode ReasonOf(const office::OfficeError& error);
