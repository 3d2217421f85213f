#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every modal conversation with the user, and every hand-over to the desktop, goes
// through this one seam, so tests can script the answers and read what was asked.
class UserInteraction {
public:
    enum class Icon { None, Warning, Information, Critical, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UserInteraction() = default;

    // title empty: the application title is used.
    Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& title = {});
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
    QWidget* owner() const { return m_owner; }

private:
    QString titleOrDefault(const QString& title) const { return title.isEmpty() ? m_appTitle : title; }

    QString m_appTitle;
    QWidget* m_owner = nullptr;
};
