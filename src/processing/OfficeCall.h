#pragma once

#include "OfficeFailure.h"

#include <QString>

#include <new>

// Runs an office engine call, turning its failures into ours.
template <typename F> auto OfficeCall(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const office::OfficeError& e) {
        throw OfficeFailure(e);
    } catch (const std::bad_alloc&) {
        throw Failure(QStringLiteral("Out of memory"), 7, ReasonCode::OutOfMemory);
    }
}
