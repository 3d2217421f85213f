#pragma once

#include <QLatin1String>
#include <QStringView>

#include <cstddef>
#include <optional>

// Why a document was not done, as a word that stays the same from version to version, for
// scripts that read a run's report (the prose beside it may be reworded). None: nothing went wrong.
enum class ReasonCode {
    None,
    Unexpected, // a failure of no known cause
    OutOfMemory,
    // The document itself
    CannotRead,
    NotAWordDocument,
    LegacyBinary,
    Encrypted,
    Damaged,
    Hostile,
    PasswordProtected,
    Unsupported, // valid, but nothing we have can edit it without changing what must stay
    SectionsWouldChange,
    CannotKeepPageNumbers,
    CannotSave,
    // LibreOffice
    OfficeNotInstalled,
    OfficeUnavailable,
    OfficeStopped,
    TimedOut,
    CannotOpen,
    EditFailed,
    // The run
    NoPageOption,
    Clash,
    LockedByAnotherRun,
    CannotLock,
    CannotMakeFolder,
    BackupNotMade,
    IsABackup,
    NotFound,
    CannotReplace,
    DecidedOnSave,
    WorkerFailed,
    Interrupted,
    NotStarted,
    NotReached,
};
inline constexpr std::size_t kReasonCodeCount = static_cast<std::size_t>(ReasonCode::NotReached) + 1;

// The one spelling of each code (empty for None), and back; nullopt for a word that is none.
QLatin1String ReasonCodeWord(ReasonCode code);
std::optional<ReasonCode> ReasonCodeNamed(QStringView word);
