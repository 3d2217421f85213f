// Opens one legacy document through "Word.Application", prints our LibreOffice's process id,
// and ends as asked: "return" (normal end), "hooks" (at once, as closing the window does) or
// "wait" (not at all, until it is killed).
#include "OfficeConnection.h"
#include "OfficeWordApplication.h"
#include "ShutdownHooks.h"
#include "WordDocument.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    OfficeWordApplication word;
    word.DocumentsOpen(QString::fromLocal8Bit(argv[1]))->Name();
    word.Quit();
    std::printf("%lld\n", static_cast<long long>(office::OfficeConnection::runningPid().value_or(-1)));
    std::fflush(stdout);
    if (QByteArray(argv[2]) == "wait")
        for (;;)
            ::pause();
    if (QByteArray(argv[2]) == "hooks") {
        ShutdownHooks::runAll();
        ::_exit(0);
    }
    return 0;
}
