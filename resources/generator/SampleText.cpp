/*
 * Holds ten invented chapters of harbour prose and writes them into a SampleDocument as headings,
 * paragraphs and page breaks. The chapter table is built once and shared by both writers.
 * chapters() numbers the table from 1, and the sample builders take chapters 1 to 3, 4 to 6, 7 to
 * 8 and 9 to 10. letter() reuses the paragraphs of chapters 1 to 3 without their headings, placed
 * between a greeting and a signature.
 */
#include "SampleText.h"

#include "SampleDocument.h"

#include <QStringList>

namespace {
// One chapter: a heading kept as a raw UTF-8 literal, and the paragraphs under it.
struct Chapter {
    const char* heading;
    QStringList paragraphs;
};

// The table is a function-local static, so it is built on the first call, only once even when
// called from several threads. Every later call returns the same list by reference. Its order is
// the chapter numbering used by chapters() and letter(), so inserting an entry renumbers every
// sample after it.
const QList<Chapter>& allChapters()
{
    static const QList<Chapter> chapters {
        { "The year at a glance",
            { "The harbour handled more visiting boats this year than in any year since the breakwater was rebuilt. "
              "Fishing landings held steady, the ferry kept to its timetable on all but six days, and the slipway was "
              "busy from March to November.",
                "Income from moorings rose by a little under a tenth, mostly because the waiting list for the inner "
                "basin finally shortened. Costs rose too: dredging the channel took longer than planned after the "
                "autumn gales moved more silt than usual.",
                "The trustees thank the harbour staff, the volunteer wardens and the many berth holders who answered "
                "the survey in the spring. Their answers shaped most of the decisions described in this report." } },
        { "Works on the quays",
            { "The west quay wall was repointed along its whole length. The contractor worked between tides and kept "
              "one ladder open at all times, so that no berth holder lost access to the water for more than a day.",
                "New lighting now runs from the harbour office to the end of the fish quay. The lamps point downwards, "
                "which keeps the night sky dark for the houses on the hill and still lights the steps clearly.",
                "Next year the trust plans to replace the timber fenders on the ferry berth. The old fenders have "
                "served for thirty years; the new ones will be made from recycled plastic that does not rot or "
                "splinter." } },
        { "Accounts in brief",
            { "The trust ended the year with a modest surplus, which the trustees have set aside for the fender work. "
              "Reserves remain above the level that the trust's rules require for six months of running costs.",
                "Harbour dues, mooring fees and the boat park together made up four fifths of income. The rest came "
                "from the café lease, grants for the lighting and the sale of the old work boat.",
                "The full accounts, checked by the independent examiner, are available from the harbour office and "
                "will be presented at the general meeting in February." } },
        { "A new pontoon for visitors",
            { "Visitors arriving this summer found a new pontoon in the outer basin, with room for twelve boats and "
              "fresh water at every finger. It was paid for in part by a grant and in part by a gift from the sailing "
              "club.",
                "Skippers can now book a berth by telephone or at the office window. Those who arrive without booking "
                "are still welcome; the harbour master keeps two berths free for them until six in the evening.",
                "Early figures suggest that visitors spend more nights in Kestrel Bay than before, which is good news "
                "for the shops and cafés along the front." } },
        { "People of the harbour",
            { "After twenty-two years at the harbour office, Margaret Allonby retires at Christmas. Generations of "
              "berth holders know her voice on the radio and her patience with late mooring forms.",
                "Two apprentices joined the yard team this year. Both are learning to splice, paint and weld, and both "
                "have already spent a long night helping to secure boats during the October storm.",
                "The volunteer wardens now number thirty. They greet visitors, watch the slipway on busy days and keep "
                "the tide board up to date." } },
        { "Dates for your diary",
            { "The harbour regatta returns on the second Saturday of July, with rowing races in the morning and "
              "sailing in the afternoon. Entry forms will be available from the office in May.",
                "The annual clean-up of the foreshore takes place on the first Sunday in April. Gloves, bags and tea "
                "are provided; please bring boots that can get wet.",
                "Winter lay-up begins on the first of November. Boats coming ashore should be booked with the yard by "
                "the middle of October so that the crane can be scheduled." } },
        { "Matters arising",
            { "The chair reported that the survey of the north slip had been completed. The engineer found the "
              "concrete sound but recommended that the lower section be resurfaced within two years.",
                "The treasurer confirmed that the grant for the lighting had been received in full. The final invoice "
                "from the electrical contractor had been paid within the agreed terms.",
                "The harbour master reported two groundings in the channel during the autumn, both at low water "
                "springs and neither causing damage. Notices to mariners had been issued on both occasions." } },
        { "Decisions of the board",
            { "The board agreed to proceed with the replacement of the ferry berth fenders and asked the harbour "
              "master to obtain three quotations before the end of January.",
                "The board agreed that the café lease be renewed for five years on the terms proposed, subject to the "
                "tenant keeping the public toilets open during the café's opening hours.",
                "The board agreed to review mooring fees for the coming year. The proposals are set out in the "
                "appendix to these minutes for decision at the next meeting." } },
        { "Proposed fees",
            { "The trust proposes that fees for resident moorings rise by three per cent, in line with the cost of "
              "dredging and maintenance. Fees for visitors' berths would stay as they are for one more season.",
                "A reduced fee is proposed for boats under six metres kept on the drying moorings, which the survey "
                "showed to be used mainly by young people and by families.",
                "The boat park charge would be simplified into a single yearly fee, payable in two parts, in place of "
                "the present weekly and monthly rates." } },
        { "Effect of the proposals",
            { "Taken together, the proposals would raise income by a little over two per cent. The trust would still "
              "set aside the same sum for the replacement of the fish quay steps in three years' time.",
                "Berth holders will be told of the decision in writing at least two months before any new fee takes "
                "effect, as the trust's rules require.",
                "The board is asked to approve the proposals, or to give the harbour master guidance on the changes it "
                "would prefer." } },
    };
    return chapters;
}
}

namespace SampleText {
// Expects first to be at least 1 and first + count - 1 to be at most 10, since chapter i is read
// at index i - 1. A count of 0 or less adds nothing.
void chapters(SampleDocument& document, int first, int count)
{
    // i runs over chapter numbers, not indexes; for first 9 and count 2 it takes chapters 9 and
    // 10.
    for (int i = first; i < first + count; ++i) {
        const Chapter& chapter = allChapters().at(i - 1);
        // fromUtf8 keeps any non-ASCII letters in a heading intact, as the implicit conversion
        // does for the paragraphs' café.
        document.heading(QString::fromUtf8(chapter.heading));
        for (const QString& paragraph : chapter.paragraphs)
            document.paragraph(paragraph);
        // A break follows every chapter except the last, so the caller decides what comes next.
        // For first 4 and count 3, breaks fall after chapters 4 and 5, giving three pages and no
        // empty page at the end.
        if (i + 1 < first + count)
            document.pageBreak();
    }
}

// Writes a greeting, the body paragraphs of chapters 1 to 3 without their headings, and a closing,
// so the whole letter runs to three pages.
void letter(SampleDocument& document)
{
    // The greeting opens page one, ahead of the first chapter's paragraphs.
    document.paragraph(QStringLiteral("Dear Members of the Committee,"));
    for (int i = 1; i <= 3; ++i) {
        for (const QString& paragraph : allChapters().at(i - 1).paragraphs)
            document.paragraph(paragraph);
        // Breaks come after groups 1 and 2 only, so the closing lines stay on the last page.
        if (i < 3)
            document.pageBreak();
    }
    document.paragraph(QStringLiteral("With kind regards,"));
    document.paragraph(QStringLiteral("The Harbour Master"));
}
}
