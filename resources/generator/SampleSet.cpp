/*
 * Builds the sample Word documents by filling a SampleDocument with header and footer stories and
 * then body text from SampleText. Each builder in the anonymous namespace sets up one arrangement:
 * a single default pair, a separate first page, a logo, or even and odd pages across two sections.
 * samples() pairs each builder with its file name and title. writeAll creates the folder,
 * constructs one SampleDocument per sample, gives it the logo before building it and saves it
 * under the sample's file name.
 */
#include "SampleSet.h"

#include "SampleDocument.h"
#include "SampleText.h"

#include <QDir>

#include <stdexcept>

namespace {
using Doc = SampleDocument;
using K = SampleDocument::Kind;
using S = SampleDocument::Slot;

QString header(const QString& runs, bool ruled = true)
{
    return Doc::storyParagraph(QStringLiteral("Header"), runs, ruled);
}
QString footer(const QString& runs)
{
    return Doc::storyParagraph(QStringLiteral("Footer"), runs);
}
// Builds the runs for "Page N of M". PAGE and NUMPAGES are Word fields, so the word processor
// fills in the numbers when it lays out the pages, not this code.
QString pageOf()
{
    return Doc::run(QStringLiteral("Page ")) + Doc::field(QStringLiteral("PAGE")) + Doc::run(QStringLiteral(" of "))
        + Doc::field(QStringLiteral("NUMPAGES"));
}

void annualReport(Doc& d)
{
    // The two tabs move the second run to the Header style's right tab stop. They pass the centre
    // stop, which SampleStyles sets halfway across.
    d.story(K::Header, S::Default,
        header(Doc::run(QStringLiteral("Kestrel Bay Harbour Trust"), true) + Doc::tab() + Doc::tab()
            + Doc::run(QStringLiteral("Annual Report 2026"))));
    d.story(K::Footer, S::Default,
        footer(
            Doc::run(QStringLiteral("Confidential until the general meeting")) + Doc::tab() + Doc::tab() + pageOf()));
    d.title(QStringLiteral("Annual Report 2026"));
    // Chapters 1 to 3, each on its own page.
    SampleText::chapters(d, 1, 3);
}

void letter(Doc& d)
{
    // Switches on a separate first-page pair, so the First stories below show on page one and the
    // Default ones on every page after it.
    d.differentFirstPage();
    d.story(K::Header, S::First,
        header(Doc::run(QStringLiteral("KESTREL BAY HARBOUR TRUST"), true, 32, QStringLiteral("1F3864")), false)
            + header(Doc::run(QStringLiteral("4 Quay Street")) + Doc::tab() + Doc::tab()
                + Doc::run(QStringLiteral("12 December 2026"))));
    d.story(K::Footer, S::First,
        footer(Doc::run(
            QStringLiteral("Registered office: 4 Quay Street, Kestrel Bay. Please quote KB/HU/118 in any reply."))));
    d.story(K::Header, S::Default,
        header(Doc::run(QStringLiteral("To the Harbour Users' Committee")) + Doc::tab() + Doc::tab()
            + Doc::run(QStringLiteral("continued"))));
    d.story(K::Footer, S::Default,
        footer(Doc::tab() + Doc::run(QStringLiteral("Page ")) + Doc::field(QStringLiteral("PAGE"))));
    SampleText::letter(d);
}

void newsletter(Doc& d)
{
    d.story(K::Header, S::Default,
        header(d.logo(4.2) + Doc::tab() + Doc::tab() + Doc::run(QStringLiteral("Harbour News, Winter 2026"), true)));
    d.story(K::Footer, S::Default,
        footer(Doc::run(QStringLiteral("Free to every berth holder")) + Doc::tab() + Doc::tab() + pageOf()));
    d.title(QStringLiteral("Harbour News"));
    SampleText::chapters(d, 4, 3);
}

void minutes(Doc& d)
{
    // With even and odd headers on, the Default slot serves odd pages and the Even slot serves
    // even ones. The odd footer's two tabs put its number at the right, while the even footer's
    // number stays at the left.
    d.setEvenAndOddHeaders(true);
    d.story(K::Header, S::Default,
        header(Doc::tab() + Doc::tab() + Doc::run(QStringLiteral("Minutes of the Board, 3 December 2026"))));
    d.story(K::Header, S::Even, header(Doc::run(QStringLiteral("Kestrel Bay Harbour Trust"), true)));
    d.story(K::Footer, S::Default, footer(Doc::tab() + Doc::tab() + Doc::field(QStringLiteral("PAGE"))));
    d.story(K::Footer, S::Even, footer(Doc::field(QStringLiteral("PAGE"))));
    d.title(QStringLiteral("Minutes of the Board"));
    SampleText::chapters(d, 7, 2);
    d.nextSection();
    d.story(K::Header, S::Default,
        header(Doc::run(QStringLiteral("Appendix: Mooring Fees 2027"), true) + Doc::tab() + Doc::tab()
            + Doc::run(QStringLiteral("for decision"))));
    d.story(K::Footer, S::Default,
        footer(Doc::run(QStringLiteral("Appendix, page ")) + Doc::field(QStringLiteral("PAGE"))));
    d.title(QStringLiteral("Appendix: Mooring Fees 2027"));
    SampleText::chapters(d, 9, 2);
}
}

namespace SampleSet {
QList<Sample> samples()
{
    return {
        { QStringLiteral("Annual Report.docx"), annualReport, QStringLiteral("Annual Report 2026") },
        { QStringLiteral("Letter with First-Page Header.docx"), letter,
            QStringLiteral("Letter to the Harbour Users' Committee") },
        { QStringLiteral("Newsletter with Logo.docx"), newsletter, QStringLiteral("Harbour News, Winter 2026") },
        { QStringLiteral("Minutes in Two Sections.docx"), minutes, QStringLiteral("Minutes of the Board") },
    };
}

void writeAll(const QString& folder, const QImage& logo)
{
    // mkpath also succeeds when the folder already exists, so writing over an earlier set of
    // samples is allowed.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("the folder %1 cannot be made").arg(folder).toStdString());
    for (const Sample& sample : samples()) {
        SampleDocument document(sample.title);
        document.setLogo(logo);
        sample.build(document);
        document.save(folder + QLatin1Char('/') + sample.fileName);
    }
}
}
