/*
 * Turns errors of the office engine into Failure. The message is decoded for display and the kind
 * is mapped to a ReasonCode. An engine that was lost or timed out is marked
 * Failure::ServerUnavailable, which no other kind of error is.
 */
#include "OfficeFailure.h"

#include "FileNameCodec.h"

ReasonCode ReasonOf(const office::OfficeError& error)
{
    using Kind = office::OfficeError::Kind;
    switch (error.kind()) {
    case Kind::NotInstalled:
        return ReasonCode::OfficeNotInstalled;
    case Kind::Unavailable:
        return ReasonCode::OfficeUnavailable;
    case Kind::Lost:
        return ReasonCode::OfficeStopped;
    case Kind::TimedOut:
        return ReasonCode::TimedOut;
    case Kind::CannotOpen:
        return ReasonCode::CannotOpen;
    case Kind::PasswordNeeded:
    // Needing a password and being protected report the same reason.
    case Kind::Protected:
        return ReasonCode::PasswordProtected;
    case Kind::Unsupported:
        return ReasonCode::Unsupported;
    case Kind::SectionsWouldChange:
        return ReasonCode::SectionsWouldChange;
    case Kind::PageNumbersOutOfReach:
        return ReasonCode::CannotKeepPageNumbers;
    case Kind::WriteFailed:
        return ReasonCode::CannotSave;
    case Kind::Edit:
        return ReasonCode::EditFailed;
    }
    // Reached only for a kind value that none of the cases names.
    return ReasonCode::Unexpected;
}

Failure OfficeFailure(const office::OfficeError& error)
{
    using Kind = office::OfficeError::Kind;
    // Only these two kinds carry ServerUnavailable; every other error gets number 0.
    const bool ended = error.kind() == Kind::Lost || error.kind() == Kind::TimedOut;
    return Failure(FileNameCodec::decode(error.what()), ended ? Failure::ServerUnavailable : 0, ReasonOf(error));
}
