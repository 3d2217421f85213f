#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// The test's side of the program's hold hook (CLERESTINE_TEST_HOLD): a run started with
// environment() stops before each process's `at`-th document and says so here, so a test acts
// on it at a known document instead of racing it. The notes come through a named pipe: reading
// them waits for exactly as long as the run takes to get there.
class RunHold {
public:
    explicit RunHold(int at)
        : m_at(at)
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("held")));
        EXPECT_EQ(::mkfifo(path.constData(), 0600), 0) << path.constData();
        // Read and write: opening does not wait for the run, and a run's end is no end of file.
        m_fifo = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fifo, 0) << path.constData();
    }
    ~RunHold()
    {
        if (m_fifo >= 0)
            ::close(m_fifo);
    }
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const
    {
        base.insert(QStringLiteral("CLERESTINE_TEST_HOLD"),
            QStringLiteral("%1:%2").arg(m_at).arg(m_dir.filePath(QStringLiteral("held"))));
        return base;
    }

    // The notes ("<process id> <document>") of the first `count` processes to be held, or fewer
    // when `run` ends first. The deadline is a watchdog for a run that hangs, not a measure.
    QStringList waitFor(int count, QProcess& run)
    {
        const QDeadlineTimer watchdog(std::chrono::minutes(10));
        while (m_notes.size() < count && !watchdog.hasExpired()) {
            pollfd ready { m_fifo, POLLIN, 0 };
            if (::poll(&ready, 1, 200) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(m_fifo, buffer, sizeof buffer);
                if (n > 0)
                    m_pending.append(buffer, n);
                for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1))
                    m_notes << QString::fromUtf8(m_pending.left(end));
            } else if (run.state() == QProcess::NotRunning || run.waitForFinished(0)) {
                break;
            }
        }
        return m_notes;
    }

private:
    int m_at;
    QTemporaryDir m_dir;
    int m_fifo = -1;
    QByteArray m_pending;
    QStringList m_notes;
};
