#pragma once

#include "WordApplication.h"

#include <QString>

#include <memory>
#include <set>

// Another word processor of this user that is running now (a LibreOffice process, say),
// which may hold listed documents open. It only answers to its name.
class RunningWordProcessor : public WordApplication {
public:
    RunningWordProcessor(QString program, qint64 pid);

    // The running one, or null when none runs. Processes in `ignored` (our own helpers) never count.
    static std::shared_ptr<RunningWordProcessor> find(
        const QString& procRoot = QStringLiteral("/proc"), const std::set<qint64>& ignored = {});
    // Whether a process's command line (NUL-separated) is that of any Clerestine's own
    // LibreOffice, which is never the user's word processor.
    static bool isClerestineHelper(const QByteArray& commandLine);
    // Program names (as the kernel shows them) that count as a word processor.
    static bool isWordProcessor(const QString& processName);

    // The program's name as the kernel shows it ("soffice.bin"), and its process id.
    QString program() const { return m_program; }
    qint64 pid() const { return m_pid; }

    QString Name() override;
    void Quit() override;
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    QString ViewType() override;
    void SetViewType(const QString& type) override;
    void SetDisplayAlerts(bool on) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;

private:
    [[noreturn]] void unavailable() const;

    QString m_program;
    qint64 m_pid;
};
