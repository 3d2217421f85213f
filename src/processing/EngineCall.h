#pragma once

#include "EngineFailure.h"

#include <QString>

#include <exception>
#include <new>

// Runs an engine call, turning its failures into ours.
template <typename F> auto EngineCall(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const engine::EngineError& e) {
        throw EngineFailure(e);
    } catch (const std::bad_alloc&) {
        throw Failure(QStringLiteral("Out of memory"), 7, ReasonCode::OutOfMemory);
    }
}
