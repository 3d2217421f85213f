#pragma once

#include "UserInteraction.h"

// The real seam: Qt's message boxes and dialogs, the desktop's opener.
class QtUserInteraction : public UserInteraction {
public:
    QString openFiles(const QString& title, const QString& filter, int maxResult) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;
    bool openInDesktop(const QString& urlOrFolder) override;
    void endApplication() override;

    // CR, LF and CR LF each as one line break, as Qt's dialogs show them.
    static QString lineBreaks(const QString& text);
    // "desc|pattern|desc|pattern" as the design writes filters, in Qt's own notation.
    static QString qtFilter(const QString& filter);
    // The dialog's choice as one text: one path, or the folder and the names joined by NUL.
    static QString joinSelection(const QStringList& paths);

protected:
    Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    QString showInput(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
};
