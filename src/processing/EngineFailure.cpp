/*
 * Turns an error thrown by our document engine into a Failure. The engine's message, decoded back
 * into a QString, becomes its text, and the error's kind is mapped onto the ReasonCode that
 * reports show.
 */
#include "EngineFailure.h"

#include "FileNameCodec.h"

ReasonCode ReasonOf(const engine::EngineError& error)
{
    using Kind = engine::EngineError::Kind;
    switch (error.kind()) {
    case Kind::Io:
        return ReasonCode::CannotRead;
    case Kind::Encrypted:
        return ReasonCode::Encrypted;
    case Kind::LegacyBinary:
        return ReasonCode::LegacyBinary;
    case Kind::NotWord:
        return ReasonCode::NotAWordDocument;
    case Kind::Damaged:
        return ReasonCode::Damaged;
    case Kind::Hostile:
        return ReasonCode::Hostile;
    case Kind::PasswordProtected:
        return ReasonCode::PasswordProtected;
    case Kind::WriteFailed:
        return ReasonCode::CannotSave;
    case Kind::Unsupported:
        return ReasonCode::Unsupported;
    }
    // Reached only for a kind value that none of the cases above names; such an error is still
    // reported, as unexpected.
    return ReasonCode::Unexpected;
}

Failure EngineFailure(const engine::EngineError& error, int number)
{
    // The number defaults to 0; NativeCall passes Failure::NativeRefused for Unsupported so the
    // caller can fall back.
    return Failure(FileNameCodec::decode(error.what()), number, ReasonOf(error));
}
