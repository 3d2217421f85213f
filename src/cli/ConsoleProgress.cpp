#include "ConsoleProgress.h"

#include "FileNameCodec.h"

#include <QTextStream>

namespace {
const QString kEraseLine = QStringLiteral("\r\x1b[K");
}

ConsoleProgress::ConsoleProgress(QTextStream& err, bool terminal)
    : m_err(err)
    , m_terminal(terminal)
{
}

ConsoleProgress::~ConsoleProgress()
{
    clear();
}

void ConsoleProgress::say(const QString& line)
{
    const bool wasShown = m_shown;
    clear();
    m_err << FileNameCodec::oneLine(line) << '\n';
    if (wasShown)
        redraw();
    m_err.flush();
}

void ConsoleProgress::setActive(bool active)
{
    m_active = active;
    if (!active)
        clear();
}

// The run sets the value and then the text for each document: one redraw for both.
void ConsoleProgress::setValue(int percent)
{
    m_percent = percent;
}

void ConsoleProgress::setText(const QString& text)
{
    m_text = text;
    redraw();
}

void ConsoleProgress::documentFinished(int position, int count, const QString& outcome, const QString& path)
{
    // Escaped as the report escapes names: a raw byte and a name spelt with a backslash differ.
    if (!m_terminal && m_documentLines)
        say(programName()
            + QStringLiteral(": [%1/%2] %3: %4").arg(position).arg(count).arg(outcome, FileNameCodec::escaped(path)));
}

void ConsoleProgress::clear()
{
    if (m_shown) {
        m_err << kEraseLine;
        m_err.flush();
    }
    m_shown = false;
}

void ConsoleProgress::redraw()
{
    if (!m_terminal || !m_active) {
        clear();
        return;
    }
    // Kept short: a line that wraps could no longer be redrawn in place.
    const QString shown = FileNameCodec::oneLine(m_text);
    const QString text = shown.size() > 70 ? shown.left(67) + QStringLiteral("...") : shown;
    m_err << kEraseLine << QStringLiteral("[%1%] ").arg(m_percent, 3) << text;
    m_err.flush();
    m_shown = true;
}
