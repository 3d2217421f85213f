#pragma once

#include "EngineError.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace engine {

// How the engines' documents turn what goes wrong into an EngineError naming the file.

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

// Throws Damaged naming `path` unless `section` is one of the document's `count` sections.
inline void requireSection(const std::string& path, int section, int count)
{
    if (section < 0 || section >= count)
        throw EngineError::make(EngineError::Kind::Damaged, path,
            "section " + std::to_string(section) + " was asked for, but the document has " + std::to_string(count));
}

} // namespace engine
