#include "CliRun.h"
#include "FileNameCodec.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // Over a file-size limit a write fails with EFBIG and that document fails by name; the
    // signal's default would end the whole run without a summary.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("clerestine-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Qt would decode them as UTF-8 and lose every byte of a name that is not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FileNameCodec::decode(argv[i]);
    return CliRun(out, err, ::isatty(STDERR_FILENO) == 1).run(arguments);
}
