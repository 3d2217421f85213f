#pragma once

#include <QString>

class QTextStream;

// Standard error as the run's display. On a terminal, one progress line redrawn in place
// (messages are printed above it); otherwise a line per finished document, fit for a log.
class ConsoleProgress {
public:
    ConsoleProgress(QTextStream& err, bool terminal);
    ~ConsoleProgress();

    // What every line of ours begins with.
    static QString programName() { return QStringLiteral("clerestine-cli"); }

    void say(const QString& line); // a message, on a line of its own
    void setActive(bool active); // a document is being worked on
    void setValue(int percent); // shown with the next text
    void setText(const QString& text);
    void documentFinished(int position, int count, const QString& outcome, const QString& path);
    // Off in a worker process: the run that started it counts the documents of all workers.
    void setDocumentLines(bool on) { m_documentLines = on; }
    void clear(); // takes the progress line away

private:
    void redraw();

    QTextStream& m_err;
    bool m_terminal;
    bool m_documentLines = true;
    bool m_active = false;
    bool m_shown = false;
    int m_percent = 0;
    QString m_text;
};
