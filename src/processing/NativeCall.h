#pragma once

#include "EngineFailure.h"

#include <QString>

#include <new>

// Runs a call on an engine of ours that may decline a document another engine can serve: its
// Unsupported refusal becomes Failure::NativeRefused (see FallbackWordDocument), any other
// failure an ordinary one.
template <typename F> auto NativeCall(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const engine::EngineError& e) {
        throw EngineFailure(e, e.kind() == engine::EngineError::Kind::Unsupported ? Failure::NativeRefused : 0);
    } catch (const std::bad_alloc&) {
        throw Failure(QStringLiteral("Out of memory"), 7, ReasonCode::OutOfMemory);
    }
}
