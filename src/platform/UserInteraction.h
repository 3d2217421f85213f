#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A failure in a numbered step of a reporting procedure, as the error report names it.
struct ErrorReportParts {
    QString description;
    QString label; // the procedure, e.g. "Halvexa2021/08/31.Form1.PushButton7_Click"
    int step = 0;
    QString document; // the document being worked on, when the procedure knows it
};

// Every modal conversation with the user, and every hand-over to the desktop, goes
// through this one seam, so tests can script the answers and read what was asked.
class UserInteraction {
public:
    enum class Icon { None, Warning, Information, Critical, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UserInteraction() = default;

    // title empty: the application title is used.
    Answer message(
        const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString& title = {});
    // The error report for a failed step. A window shows it as a warning box; a seam that keeps
    // records of its own (a console) takes the parts as they are.
    void reportError(const ErrorReportParts& report) { showErrorReport(report); }
    // Returns the text typed, or the empty text on cancel.
    QString input(const QString& prompt, const QString& defaultAnswer, const QString& title = {});

    // Open-file dialog; the result text is empty on cancel, one full path for one file,
    // or folder NUL name NUL name... for several. Throws Failure 20476 when it would exceed maxResult.
    virtual QString openFiles(const QString& title, const QString& filter, int maxResult) = 0;
    // Modal choice of an existing folder, opening on startFolder; empty on cancel.
    virtual QString browseFolder(const QString& title, const QString& startFolder) = 0;
    // Hands a folder or a web address to the desktop; false when nothing could open it.
    virtual bool openInDesktop(const QString& urlOrFolder) = 0;
    // Ends the program at once: nothing more of ours runs.
    virtual void endApplication() = 0;

    void setApplicationTitle(const QString& title) { m_appTitle = title; }
    QString applicationTitle() const { return m_appTitle; }
    void setOwner(QWidget* owner) { m_owner = owner; }

protected:
    virtual Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    virtual QString showInput(const QString& prompt, const QString& title, const QString& defaultAnswer) = 0;
    // By default the report's text in a box titled "Application Error" with a warning icon.
    virtual void showErrorReport(const ErrorReportParts& report);
    QWidget* owner() const { return m_owner; }

private:
    QString titleOrDefault(const QString& title) const { return title.isEmpty() ? m_appTitle : title; }

    QString m_appTitle;
    QWidget* m_owner = nullptr;
};
