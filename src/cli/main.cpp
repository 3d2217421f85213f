#include "CliJob.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("clerestine-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return CliJob(out, err, ::isatty(STDERR_FILENO) == 1).run(QCoreApplication::arguments());
}
