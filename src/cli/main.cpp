#include "CliJob.h"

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
    return CliJob(out, err, ::isatty(STDERR_FILENO) == 1).run(QCoreApplication::arguments());
}
