#pragma once

#include "Failure.h"
#include "FileNameCodec.h"
#include "OfficeError.h"

#include <QString>

#include <new>

// Runs an office engine call, turning its failures into ours.
template <typename F> auto OfficeCall(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const office::OfficeError& e) {
        const bool ended
            = e.kind() == office::OfficeError::Kind::Lost || e.kind() == office::OfficeError::Kind::TimedOut;
        throw Failure(FileNameCodec::decode(e.what()), ended ? Failure::ServerUnavailable : 0);
    } catch (const std::bad_alloc&) {
        throw Failure(QStringLiteral("Out of memory"), 7);
    }
}
