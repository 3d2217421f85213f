#include "QtUserInteraction.h"
#include "ModalDriver.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
TEST(QtUserInteraction, EveryKindOfLineEndBecomesOneLineBreak)
{
    struct Case {
        QString text;
        QString shown;
    } cases[] = {
        { QStringLiteral("no break"), QStringLiteral("no break") },
        { QStringLiteral("a\rb"), QStringLiteral("a\nb") },
        { QStringLiteral("a\nb"), QStringLiteral("a\nb") },
        { QStringLiteral("a\r\nb"), QStringLiteral("a\nb") },
        { QStringLiteral("a\r\rb"), QStringLiteral("a\n\nb") },
        { QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\n\nb") },
        { QStringLiteral("a\n\rb"), QStringLiteral("a\n\nb") }, // LF then CR: two breaks
        { QStringLiteral("\r\n\n\r"), QStringLiteral("\n\n\n") },
        { QStringLiteral("end\r"), QStringLiteral("end\n") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtUserInteraction::lineBreaks(c.text), c.shown) << qPrintable(c.text.toUtf8().toHex());
}

int linesOf(const QLabel& label)
{
    return label.sizeHint().height() / label.fontMetrics().lineSpacing();
}

TEST(QtUserInteraction, MessageBoxesShowTheLinesOfTheirText)
{
    QtUserInteraction ui;
    ui.setApplicationTitle(QStringLiteral("Clerestine"));
    QString shown;
    int lines = 0;
    Qt::TextFormat format = Qt::AutoText;
    ModalDriver driver([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        shown = box->text();
        format = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            lines = linesOf(*label);
        box->button(QMessageBox::No)->click();
    });
    const auto answer
        = ui.message(QStringLiteral("<b>x.docx</b> may be open.\r\n\r\nWould you like to proceed anyway?"),
            UserInteraction::Buttons::YesNo);
    ASSERT_TRUE(driver.sawDialog());
    EXPECT_EQ(answer, UserInteraction::Answer::No);
    EXPECT_EQ(shown, QStringLiteral("<b>x.docx</b> may be open.\n\nWould you like to proceed anyway?"));
    EXPECT_EQ(format, Qt::PlainText); // a name with "<" shows as typed
    EXPECT_EQ(lines, 3);
}

TEST(QtUserInteraction, TheInputPromptShowsItsLines)
{
    QtUserInteraction ui;
    ui.setApplicationTitle(QStringLiteral("Clerestine"));
    QString label;
    int lines = 0;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        label = dialog->labelText();
        if (const auto* shown = dialog->findChild<QLabel*>())
            lines = linesOf(*shown);
        dialog->setTextValue(QStringLiteral("docx"));
        dialog->accept();
    });
    const QString typed = ui.input(QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all "
                                                  "txt files, doc for all doc files, etc.)"),
        QStringLiteral("doc"));
    ASSERT_TRUE(driver.sawDialog());
    EXPECT_EQ(typed, QStringLiteral("docx"));
    EXPECT_EQ(label,
        QStringLiteral("Enter file extension to load:\n\n(* for all files, txt for all txt files, doc "
                       "for all doc files, etc.)"));
    EXPECT_GE(lines, 3);
}
}
