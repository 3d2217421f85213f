#pragma once

#include "ReasonCode.h"

#include <QString>
#include <stdexcept>

// The failure every procedure of ours throws: a description a user can read and,
// where behaviour depends on it, a number (70 permission denied, 76 path not found,
// 20476 dialog result too long, ...). 0 means "no particular number". A failure that
// concerns a document also says why in a word a run's report gives beside the description.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description, int number = 0, ReasonCode reason = ReasonCode::Unexpected);

    QString description() const { return m_description; }
    int number() const { return m_number; }
    ReasonCode reason() const { return m_reason; }

    static constexpr int FileNotFound = 53;
    static constexpr int PermissionDenied = 70;
    static constexpr int PathFileAccessError = 75;
    static constexpr int PathNotFound = 76;
    static constexpr int CannotCreateObject = 429;
    static constexpr int ServerUnavailable = 462; // the word processor stopped working mid-call
    static constexpr int TypeMismatch = 13;
    static constexpr int InvalidPropertyValue = 380;
    static constexpr int IndexOutOfBounds = 35600;
    static constexpr int DialogResultTooLong = 20476;
    // Stepping past the last header or footer: how a story walk ends normally, told apart
    // from a story that could not be reached or emptied.
    static constexpr int NoFurtherStory = 4606;
    // An engine of ours declines a document it cannot edit soundly; another engine may serve it.
    static constexpr int NativeRefused = 4607;

private:
    QString m_description;
    int m_number;
    ReasonCode m_reason;
};
