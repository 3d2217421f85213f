/*
 * Maps each ReasonCode to the word scripts read in a run's report, and back, through one table
 * indexed by the enum's value. A compile-time check proves the table holds every code exactly once
 * and in enum order. That is why ReasonCodeWord can index the table directly, while
 * ReasonCodeNamed simply scans it.
 */
#include "ReasonCode.h"

#include <iterator>

namespace {
struct Spelling {
    ReasonCode code;
    const char* word;
};

// Row i must hold the code whose value is i. A code added to the enum without a row here, or with
// its row out of place, stops the build at the static_assert below.
constexpr Spelling kSpellings[] = {
    { ReasonCode::None, "" },
    { ReasonCode::Unexpected, "unexpected" },
    { ReasonCode::OutOfMemory, "out_of_memory" },
    { ReasonCode::CannotRead, "cannot_read" },
    { ReasonCode::NotAWordDocument, "not_a_word_document" },
    { ReasonCode::LegacyBinary, "legacy_binary" },
    { ReasonCode::Encrypted, "encrypted" },
    { ReasonCode::Damaged, "damaged" },
    { ReasonCode::Hostile, "hostile" },
    { ReasonCode::PasswordProtected, "password_protected" },
    { ReasonCode::Unsupported, "unsupported" },
    { ReasonCode::SectionsWouldChange, "sections_would_change" },
    { ReasonCode::CannotKeepPageNumbers, "cannot_keep_page_numbers" },
    { ReasonCode::CannotSave, "cannot_save" },
    { ReasonCode::OfficeNotInstalled, "office_not_installed" },
    { ReasonCode::OfficeUnavailable, "office_unavailable" },
    { ReasonCode::OfficeStopped, "office_stopped" },
    { ReasonCode::TimedOut, "timed_out" },
    { ReasonCode::CannotOpen, "cannot_open" },
    { ReasonCode::EditFailed, "edit_failed" },
    { ReasonCode::NoPageOption, "no_page_option" },
    { ReasonCode::Clash, "clash" },
    { ReasonCode::LockedByAnotherRun, "locked_by_another_run" },
    { ReasonCode::CannotLock, "cannot_lock" },
    { ReasonCode::CannotMakeFolder, "cannot_make_folder" },
    { ReasonCode::BackupNotMade, "backup_not_made" },
    { ReasonCode::IsABackup, "is_a_backup" },
    { ReasonCode::NotFound, "not_found" },
    { ReasonCode::CannotReplace, "cannot_replace" },
    { ReasonCode::DecidedOnSave, "decided_on_save" },
    { ReasonCode::WorkerFailed, "worker_failed" },
    { ReasonCode::Interrupted, "interrupted" },
    { ReasonCode::NotStarted, "not_started" },
    { ReasonCode::NotReached, "not_reached" },
};
// Each code at its own place: one spelling each, none left out.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < std::size(kSpellings); ++i)
        if (static_cast<std::size_t>(kSpellings[i].code) != i)
            return false;
    // Checking the size as well catches a code appended to the enum whose row is missing from the
    // table.
    return std::size(kSpellings) == kReasonCodeCount;
}
static_assert(inOrder(), "every reason code is spelt once, in its order");
}

QLatin1String ReasonCodeWord(ReasonCode code)
{
    // This is a direct index with no search, valid only because inOrder() holds, so the code
    // passed in must be one of the enum's values.
    return QLatin1String(kSpellings[static_cast<std::size_t>(code)].word);
}

std::optional<ReasonCode> ReasonCodeNamed(QStringView word)
{
    // The comparison is exact and case-sensitive, so "Clash" finds nothing and yields nullopt,
    // while "clash" finds ReasonCode::Clash.
    for (const Spelling& s : kSpellings)
        if (word == QLatin1String(s.word))
            return s.code;
    return std::nullopt;
}
