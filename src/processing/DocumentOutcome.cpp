/*
 * Gives each document status its spellings from one table indexed by the status value. word and
 * summaryLabel index that table directly, and statusNamed searches it in reverse. A compile-time
 * check keeps the table complete and in enum order, and that order is what makes the direct
 * indexing correct.
 */
#include "DocumentOutcome.h"

#include <iterator>

namespace {
using Status = DocumentOutcome::Status;

struct Spelling {
    Status status;
    const char* word;
    const char* summary; // the summary's label, "" for none
    const char* dryRunSummary;
};

// Dry-run summaries label failures "refused:". Labels are padded to one width, and an empty label
// means the status gets no summary line.
constexpr Spelling kSpellings[] = {
    { Status::Pending, "pending", "", "" },
    { Status::Done, "done", "", "" },
    { Status::Failed, "failed", "failed: ", "refused:" },
    { Status::Skipped, "skipped", "skipped:", "skipped:" },
    { Status::WouldDo, "would-do", "", "" },
    { Status::WouldTry, "would-try", "tried:  ", "tried:  " },
};

// Each status at its own place: one spelling each, none left out.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < std::size(kSpellings); ++i)
        if (static_cast<std::size_t>(kSpellings[i].status) != i)
            return false;
    // Also catches a status added to the enum but not to the table, since kStatusCount follows the
    // last enumerator.
    return std::size(kSpellings) == DocumentOutcome::kStatusCount;
}
static_assert(inOrder(), "every status is spelt once, in its order");
}

QLatin1String DocumentOutcome::word(Status status)
{
    return QLatin1String(kSpellings[static_cast<std::size_t>(status)].word);
}

std::optional<DocumentOutcome::Status> DocumentOutcome::statusNamed(QStringView word)
{
    // An exact, case-sensitive match. For example, "would-try" gives WouldTry, while "Done" or an
    // unknown word gives nullopt.
    for (const Spelling& s : kSpellings)
        if (word == QLatin1String(s.word))
            return s.status;
    return std::nullopt;
}

QLatin1String DocumentOutcome::summaryLabel(Status status, bool dryRun)
{
    const Spelling& s = kSpellings[static_cast<std::size_t>(status)];
    return QLatin1String(dryRun ? s.dryRunSummary : s.summary);
}
