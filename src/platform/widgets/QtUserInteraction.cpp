/*
 * Implements the user-interaction seam with Qt widgets: message and input boxes owned by the owner
 * window, a file dialog, a folder chooser, the desktop opener, and an immediate exit. The file
 * dialog's filter is translated from the design's notation, and its selection is translated back
 * into it. The exit runs the shutdown hooks before the process ends. The static helpers
 * lineBreaks, qtFilter and joinSelection are pure text transforms that these dialogs use.
 */
#include "QtUserInteraction.h"

#include "Failure.h"
#include "FileNameCodec.h"
#include "ShutdownHooks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

UserInteraction::Answer QtUserInteraction::showMessage(
    const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    QMessageBox box(owner());
    box.setWindowTitle(title);
    // Plain text: a file name holding "<" must show as it is, not as markup.
    box.setTextFormat(Qt::PlainText);
    // Message text goes through FileNameCodec::visible and then line-break normalisation, while
    // input prompts get only the line-break normalisation.
    box.setText(lineBreaks(FileNameCodec::visible(text)));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default, so Enter answers Yes. Any other way of closing the box returns No.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtUserInteraction::showInput(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(lineBreaks(prompt));
    dialog.setTextValue(defaultAnswer);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtUserInteraction::lineBreaks(const QString& text)
{
    QString out = text;
    // CR LF must be replaced first; replacing lone CR first would turn each CR LF into two line
    // breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString QtUserInteraction::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Labels and patterns come in pairs, and a trailing label with no patterns is dropped. For
    // example, "Word (*.doc;*.docx)|*.doc;*.docx" becomes "Word (*.doc *.docx)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const qsizetype open = label.lastIndexOf(QLatin1Char('('));
        // The check open > 0 keeps a label that starts with "(" as it is. Otherwise the pattern
        // list written into the label is replaced by the real patterns from the next part.
        if (open > 0 && label.endsWith(QLatin1Char(')')))
            label = label.left(open).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" means every name, also one without a dot; Qt's own "*.*" would not.
            if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*"))
                patterns << QStringLiteral("*");
            else
                patterns << pattern;
        }
        // Both "*.*" and "*" become "*", so giving both leaves a single "*".
        patterns.removeDuplicates();
        out << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString QtUserInteraction::joinSelection(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return paths.first();
    // Names typed with their own folders may come from several: the folder part is then
    // the folder they share, and each name keeps the rest of its path.
    QStringList common = QFileInfo(paths.first()).absolutePath().split(QLatin1Char('/'));
    for (const QString& p : paths) {
        const QStringList folders = QFileInfo(p).absolutePath().split(QLatin1Char('/'));
        qsizetype same = 0;
        while (same < common.size() && same < folders.size() && common[same] == folders[same])
            ++same;
        common = common.mid(0, same);
    }
    QString folder = common.join(QLatin1Char('/'));
    // Paths that share only the root leave [""], which joins to empty text. That empty text stands
    // for "/", and then only the leading slash is skipped from each path.
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    const qsizetype skip = folder == QLatin1String("/") ? 1 : folder.size() + 1;
    QStringList parts { folder };
    for (const QString& p : paths)
        parts << QFileInfo(p).absoluteFilePath().mid(skip);
    return parts.join(QChar(0));
}

QString QtUserInteraction::openFiles(const QString& title, const QString& filter, int maxResult)
{
    QFileDialog dialog(owner(), title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(qtFilter(filter));
    // Names match whatever their letter case, as they always did for Word documents.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Selected paths keep the link names as the user chose them, not the link targets.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString result = joinSelection(dialog.selectedFiles());
    // The limit counts the characters of the joined text, NUL separators included.
    if (result.size() > maxResult)
        throw Failure(QStringLiteral("The selection does not fit into %1 characters.").arg(maxResult),
            Failure::DialogResultTooLong);
    return result;
}

QString QtUserInteraction::browseFolder(const QString& title, const QString& startFolder)
{
    QString chosen = QFileDialog::getExistingDirectory(owner(), title, startFolder, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return {};
    // The chosen folder is returned as an absolute path with any "." and ".." parts and any
    // trailing slash removed.
    chosen = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    return chosen;
}

bool QtUserInteraction::openInDesktop(const QString& urlOrFolder)
{
    // Text containing "://" is taken as a web address; anything else is turned into a local-file
    // URL.
    const QUrl url = urlOrFolder.contains(QStringLiteral("://")) ? QUrl(urlOrFolder) : QUrl::fromLocalFile(urlOrFolder);
    return QDesktopServices::openUrl(url);
}

void QtUserInteraction::endApplication()
{
    ShutdownHooks::runAll();
    // The hooks run and every C stream is flushed first, because _exit skips atexit handlers,
    // static destructors and stdio flushing.
    std::fflush(nullptr);
    ::_exit(0);
}
