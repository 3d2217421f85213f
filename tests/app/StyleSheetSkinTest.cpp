/*
 * Checks StyleSheetSkin, which loads a style sheet file and hands a window the rules that reach
 * it, filtered by three switches. LoadSkin reads and parses the file. setApplyOptions,
 * setApplyColors and setApplyMetrics then choose which rules and properties survive. sheetFor
 * returns the rewritten text, one property per line, and ApplyWindow sets that same text on the
 * window. Malformed or missing files throw Failure, and so does ApplyWindow with nothing loaded.
 */
#include "StyleSheetSkin.h"

#include "Failure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Writes the given bytes to o.cjs in a temporary folder that lives as long as the object. The
// QFile closes when the constructor ends, so the file is complete before a test uses path.
struct SheetFile {
    QTemporaryDir dir;
    QString path;
    explicit SheetFile(const QByteArray& text)
        : path(dir.path() + QStringLiteral("/o.cjs"))
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// A window rule and a rule shared with push buttons. The comment is dropped from the output, and
// the last property, written without a semicolon, gains one there.
const QByteArray kSheet = "/* the window */ QWidget#Form1 { background-color: #e6ebf2; padding: 1px }\n"
                          "QPushButton, #Form1 { color: white; border-radius: 4px; border: 1px solid black; }";

TEST(StyleSheetSkin, OptionsColoursAndMetricsChooseWhatReachesTheWindow)
{
    const QString own = QStringLiteral("QWidget#Form1 {\n");
    const QString shared = QStringLiteral("QPushButton, #Form1 {\n");
    const QString end = QStringLiteral("}\n");
    const QString bg = QStringLiteral("    background-color: #e6ebf2;\n"), pad = QStringLiteral("    padding: 1px;\n");
    const QString colour = QStringLiteral("    color: white;\n"), radius = QStringLiteral("    border-radius: 4px;\n");
    const QString border = QStringLiteral("    border: 1px solid black;\n");
    struct Case {
        int options;
        bool colours, metrics;
        QString sheet;
    };
    // In this table the colour switch decides background-color and color, and the metrics switch
    // decides padding and border-radius. border passes with both switches off. A rule whose
    // properties are all filtered out is dropped whole, as the window rule is in the fifth case.
    const Case cases[] = {
        { 1, true, true, own + bg + pad + end + shared + colour + radius + border + end },
        { 0, true, true, own + bg + pad + end }, // without bit 0 only the window's own rules
        { 1, false, true, own + pad + end + shared + radius + border + end },
        { 1, true, false, own + bg + end + shared + colour + border + end },
        { 1, false, false, shared + border + end },
        { 0, false, false, QString() },
    };
    SheetFile file(kSheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << c.colours << c.metrics);
        StyleSheetSkin skin;
        skin.LoadSkin(file.path, QString());
        skin.setApplyOptions(c.options);
        skin.setApplyColors(c.colours);
        skin.setApplyMetrics(c.metrics);
        EXPECT_EQ(skin.sheetFor(QStringLiteral("Form1")), c.sheet);
        QWidget window;
        window.setObjectName(QStringLiteral("Form1"));
        // ApplyWindow must give the window exactly what sheetFor returned for its object name.
        skin.ApplyWindow(&window);
        EXPECT_EQ(window.styleSheet(), c.sheet);
    }
}

TEST(StyleSheetSkin, QuotedTextAndAddressesKeepTheirSeparators)
{
    // Semicolons and braces inside url(...) or quotes must not end a property or rule, and a brace
    // inside a comment is ignored.
    SheetFile file("QLabel { image: url(a;b.png); font-family: \"A;B}\" } /* } */");
    StyleSheetSkin skin;
    skin.LoadSkin(file.path, QString());
    skin.setApplyOptions(1);
    skin.setApplyColors(true);
    skin.setApplyMetrics(true);
    EXPECT_EQ(skin.sheetFor(QStringLiteral("Form1")),
        QStringLiteral("QLabel {\n    image: url(a;b.png);\n    font-family: \"A;B}\";\n}\n"));
}

TEST(StyleSheetSkin, BadSkinsAreRefusedNamingTheFile)
{
    // An unclosed rule, an unclosed comment, a stray closing brace and a selector with no body:
    // each must throw a Failure whose description holds the file's path.
    for (const char* text : { "QPushButton { color: red;", "/* never closed", "} QPushButton { }", "QPushButton" }) {
        SCOPED_TRACE(text);
        SheetFile file(text);
        StyleSheetSkin skin;
        try {
            skin.LoadSkin(file.path, QString());
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_TRUE(f.description().contains(file.path)) << f.description().toStdString();
        }
    }
    SheetFile good(kSheet);
    StyleSheetSkin skin;
    // LoadSkin with NormalBlue.ini as its second argument throws even for this valid sheet, and so
    // does a sheet path that does not exist.
    EXPECT_THROW(skin.LoadSkin(good.path, QStringLiteral("NormalBlue.ini")), Failure);
    EXPECT_THROW(skin.LoadSkin(good.path + QStringLiteral(".missing"), QString()), Failure);
    QWidget window;
    EXPECT_THROW(skin.ApplyWindow(&window), Failure); // nothing loaded
}
}
