#pragma once

#include "EngineError.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace engine {

// Runs `f`; what it throws becomes an EngineError naming `path`: running out of memory is
// Hostile (a document built to exhaust it), any other failure Damaged.
template <typename F> auto guardedFor(const std::string& path, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EngineError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EngineError::make(EngineError::Kind::Hostile, path, "it needs more memory than is available");
    } catch (const std::exception& e) {
        throw EngineError::make(EngineError::Kind::Damaged, path, e.what());
    }
}

} // namespace engine
