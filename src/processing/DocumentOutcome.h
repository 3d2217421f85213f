#pragma once

#include "EmptiedTypes.h"
#include "ReasonCode.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>

// What became of one listed document in a run: the record the window marks its entries
// with and the command line summarises, reports and hands from a worker to its run.
struct DocumentOutcome {
    // Pending: not settled yet. WouldDo, WouldTry: what a dry run found the run would do (try:
    // only LibreOffice's save can tell whether it succeeds).
    enum class Status { Pending, Done, Failed, Skipped, WouldDo, WouldTry };
    static constexpr std::size_t kStatusCount = static_cast<std::size_t>(Status::WouldTry) + 1;

    QString input; // the path as listed
    QString output; // where the result was saved (in a dry run: would be); empty when nothing was
    Status status = Status::Pending;
    QString reason; // why it failed or was skipped; empty when done
    ReasonCode reasonCode = ReasonCode::None; // the same as a word that stays
    int headersEmptied = 0; // header (footer) stories emptied in the saved result
    int footersEmptied = 0;
    EmptiedTypes headerTypes {}; // the same, by the pages they serve
    EmptiedTypes footerTypes {};

    // The one spelling of a status in reports, worker records and progress lines, and back.
    static QLatin1String word(Status status);
    static std::optional<Status> statusNamed(QStringView word);
    // How a run's summary heads the line of a document of that status; empty: it gets no line.
    static QLatin1String summaryLabel(Status status, bool dryRun);
};
