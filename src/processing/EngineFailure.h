#pragma once

#include "EngineError.h"
#include "Failure.h"

// Our failure for an error of an engine of ours: its sentence, with its kind as the reason a
// report gives. `number` is what the caller's procedure needs (Failure::NativeRefused for a
// refusal another engine may take up).
Failure EngineFailure(const engine::EngineError& error, int number = 0);
ReasonCode ReasonOf(const engine::EngineError& error);
