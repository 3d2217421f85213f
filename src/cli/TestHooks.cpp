#include "TestHooks.h"

#include "FileNameCodec.h"
#include "InterruptSignals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_released = 0;

void onRelease(int)
{
    g_released = 1;
}

struct Hold {
    int at = 0; // the process's document to hold before, from 1
    QByteArray file;
};

Hold holdAsked()
{
    const QByteArray value = qgetenv("CLERESTINE_TEST_HOLD");
    const qsizetype colon = value.indexOf(':');
    bool ok = false;
    const int at = value.left(colon).toInt(&ok);
    if (colon <= 0 || !ok || at < 1 || colon + 1 >= value.size())
        return {};
    return { at, value.mid(colon + 1) };
}
}

void TestHooks::holdBeforeDocument(const QString& document)
{
    static const Hold hold = holdAsked();
    static int documents = 0;
    if (hold.at == 0 || ++documents != hold.at)
        return;
    // Caught before the test can know of the hold, so its release never finds the default action.
    struct sigaction action { };
    action.sa_handler = onRelease;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
    const QByteArray line = QByteArray::number(::getpid()) + ' ' + FileNameCodec::encode(document) + '\n';
    const int note = ::open(hold.file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (note >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(note, line.constData(), static_cast<size_t>(line.size()));
        ::close(note);
    }
    // Polled rather than suspended on: the signal may be taken by any of the process's threads.
    while (InterruptSignals::received() == 0 && g_released == 0)
        ::usleep(10000);
}
