#pragma once

#include "QtPrinters.h"
#include "UserInteraction.h"

#include <QString>
#include <QStringList>

#include <deque>

// The test stand-in for every dialog: it records each prompt (kind, text, title, buttons,
// icon) and answers from a queue. A test takes the prompts it expects with take(); any
// prompt left untaken, or answer left unused, fails the test when the fake goes away.
class ScriptedUserInteraction : public UserInteraction {
public:
    enum class Kind { Message, Input, OpenFiles, BrowseFolder, OpenInDesktop, EndApplication };

    struct Prompt {
        Kind kind;
        QString text; // message text, input prompt, dialog title, opened address
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString detail; // input default, dialog filter or start folder
    };

    ~ScriptedUserInteraction() override;

    // Queued answers, used in order by the prompts that need one.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerText(const QString& text) { m_texts.push_back(text); } // input, dialogs
    void failNextDialog(int number) { m_failures.push_back(number); }

    Prompt take(); // the oldest recorded prompt; fails the test when none
    bool hasPrompts() const { return !m_prompts.empty(); }
    int promptCount() const { return static_cast<int>(m_prompts.size()); }
    void clear(); // forgets prompts and unused answers
    int endRequests() const { return m_endRequests; }

    QString openFiles(const QString& title, const QString& filter, int maxResult) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;
    bool openInDesktop(const QString& urlOrFolder) override;
    void endApplication() override;

protected:
    Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    QString showInput(const QString& prompt, const QString& title, const QString& defaultAnswer) override;

private:
    QString nextText(const QString& what);

    std::deque<Prompt> m_prompts;
    std::deque<Answer> m_answers;
    std::deque<QString> m_texts;
    std::deque<int> m_failures;
    int m_endRequests = 0;
};

const char* kindName(ScriptedUserInteraction::Kind kind);
