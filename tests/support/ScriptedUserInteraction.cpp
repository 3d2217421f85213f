/*
 * Scripts every dialog for tests. Each dialog call appends a Prompt to m_prompts. A call that
 * needs a reply pops it from a queue that answer(), answerText() or failNextDialog() filled
 * beforehand. A message with only an Ok button answers Ok without using a queued answer, while
 * other messages take from m_answers. Input, open-files and folder dialogs go through nextText(),
 * which throws a queued failure before it looks at m_texts. The test drains prompts with take(),
 * and the destructor reports any prompt still recorded and any answer or text left unused, so
 * queued replies must follow the order in which the code asks.
 */
#include "ScriptedUserInteraction.h"

#include "Failure.h"

#include <gtest/gtest.h>

// Gives the word each Kind is called in failure messages; the trailing "?" only covers a value
// outside the enumerators.
const char* kindName(ScriptedUserInteraction::Kind kind)
{
    switch (kind) {
    case ScriptedUserInteraction::Kind::Message:
        return "message";
    case ScriptedUserInteraction::Kind::Input:
        return "input";
    case ScriptedUserInteraction::Kind::OpenFiles:
        return "open-files dialog";
    case ScriptedUserInteraction::Kind::BrowseFolder:
        return "folder picker";
    case ScriptedUserInteraction::Kind::OpenInDesktop:
        return "open in desktop";
    case ScriptedUserInteraction::Kind::EndApplication:
        return "end application";
    }
    return "?";
}

// Each prompt never taken is reported as its own failure, naming its kind and text. Leftover
// answers and texts are each counted in a single expectation. Queued failure numbers left unused
// are not checked here.
ScriptedUserInteraction::~ScriptedUserInteraction()
{
    for (const Prompt& p : m_prompts)
        ADD_FAILURE() << "unexpected " << kindName(p.kind) << ": " << p.text.toStdString();
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answer(s) never asked for";
    EXPECT_TRUE(m_texts.empty()) << m_texts.size() << " queued text(s) never asked for";
}

// Prompts come out oldest first. With none recorded, it reports a failure and returns an empty Ok
// message, so the test keeps running instead of reading from an empty deque.
ScriptedUserInteraction::Prompt ScriptedUserInteraction::take()
{
    if (m_prompts.empty()) {
        ADD_FAILURE() << "expected a prompt, none was shown";
        return Prompt { Kind::Message, {}, {}, Buttons::Ok, Icon::None, {} };
    }
    Prompt p = m_prompts.front();
    m_prompts.pop_front();
    return p;
}

// Also drops queued failures, so a test can reset between phases without the destructor reporting
// what came before; m_endRequests is kept.
void ScriptedUserInteraction::clear()
{
    m_prompts.clear();
    m_answers.clear();
    m_texts.clear();
    m_failures.clear();
}

// The shared reply path for input, open-files and folder dialogs. A queued failure number comes
// before any queued text and is thrown as a Failure, which leaves the texts for later dialogs.
// With no text queued, it reports a failure naming `what` and returns an empty string.
QString ScriptedUserInteraction::nextText(const QString& what)
{
    if (!m_failures.empty()) {
        const int number = m_failures.front();
        m_failures.pop_front();
        throw Failure(QStringLiteral("scripted dialog failure"), number);
    }
    if (m_texts.empty()) {
        ADD_FAILURE() << "no answer queued for " << what.toStdString();
        return {};
    }
    QString t = m_texts.front();
    m_texts.pop_front();
    return t;
}

UserInteraction::Answer ScriptedUserInteraction::showMessage(
    const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    // The prompt is recorded before the reply is decided, so even an unanswered question can still
    // be checked with take().
    m_prompts.push_back(Prompt { Kind::Message, text, title, buttons, icon, {} });
    // An Ok-only message is a notice, not a question, and never uses up a queued answer.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // An unanswered question reports a failure and then counts as No.
    if (m_answers.empty()) {
        ADD_FAILURE() << "no answer queued for question: " << text.toStdString();
        return Answer::No;
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QString ScriptedUserInteraction::showInput(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    // The default answer is only kept in detail for the test to check; it is never returned in
    // place of a queued text.
    m_prompts.push_back(Prompt { Kind::Input, prompt, title, Buttons::Ok, Icon::None, defaultAnswer });
    return nextText(prompt);
}

QString ScriptedUserInteraction::openFiles(const QString& title, const QString& filter, int maxResult)
{
    // The title goes in text and the filter in detail.
    m_prompts.push_back(Prompt { Kind::OpenFiles, title, {}, Buttons::Ok, Icon::None, filter });
    const QString result = nextText(title);
    // The queued text is used up before this check. For example, a 300-unit selection against a
    // maxResult of 260 throws DialogResultTooLong instead of returning.
    if (result.size() > maxResult)
        throw Failure(QStringLiteral("The selection does not fit."), Failure::DialogResultTooLong);
    return result;
}

QString ScriptedUserInteraction::browseFolder(const QString& title, const QString& startFolder)
{
    // The start folder is kept in detail; the reply still comes from the text queue.
    m_prompts.push_back(Prompt { Kind::BrowseFolder, title, {}, Buttons::Ok, Icon::None, startFolder });
    return nextText(title);
}

bool ScriptedUserInteraction::openInDesktop(const QString& urlOrFolder)
{
    // Only records the address; it reports success and needs no queued reply.
    m_prompts.push_back(Prompt { Kind::OpenInDesktop, urlOrFolder, {}, Buttons::Ok, Icon::None, {} });
    return true;
}

void ScriptedUserInteraction::endApplication()
{
    // Counted apart from the prompt, so endRequests() still tells how many there were after the
    // prompts are taken or cleared.
    ++m_endRequests;
    m_prompts.push_back(Prompt { Kind::EndApplication, {}, {}, Buttons::Ok, Icon::None, {} });
}
