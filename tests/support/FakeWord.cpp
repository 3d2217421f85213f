/*
 * Fakes Word's application and document objects for tests. Every call is appended to the shared
 * FakeWordScript's calls, then checked against its scripted failures by the call's first word.
 * FakeWordRegistration puts two factories under the Word class for its lifetime: one creates a
 * FakeApplication, the other returns whatever running instance the script describes. Documents
 * opened through the fake share that script, so a test reads one call log and sets failures, story
 * count and protection in one place.
 */
#include "FakeWord.h"

#include "Failure.h"
#include "RunningWordProcessor.h"

namespace {
class FakeDocument : public WordDocument {
public:
    FakeDocument(std::shared_ptr<FakeWordScript> script, QString path)
        : m_script(std::move(script))
        , m_path(std::move(path))
    {
    }

    // Seeking a view restarts the story walk, so NextHeaderFooter counts from the first story
    // again.
    void SetSeekView(int seekView) override
    {
        log(QStringLiteral("SeekView %1").arg(seekView));
        m_position = 0;
    }
    void SelectionWholeStory() override { log(QStringLiteral("WholeStory")); }
    void SelectionDelete() override { log(QStringLiteral("Delete")); }
    // With stories = 3, the first two calls move to positions 1 and 2 and the third reaches 3 and
    // throws NoFurtherStory. Logging comes first, so a scripted failure throws before the position
    // moves.
    void NextHeaderFooter() override
    {
        log(QStringLiteral("NextHeaderFooter"));
        if (++m_position >= m_script->stories)
            throw Failure(QStringLiteral("There is no further header or footer."), Failure::NoFurtherStory);
    }
    void SetDifferentFirstPageHeaderFooter(bool on) override
    {
        log(QStringLiteral("DifferentFirstPage %1").arg(on ? QStringLiteral("True") : QStringLiteral("False")));
    }
    int ProtectionType() override
    {
        log(QStringLiteral("ProtectionType"));
        return m_script->protection;
    }
    // Protection drops to NoProtection only when unprotectLifts is set, so a test can make
    // Unprotect have no effect.
    void Unprotect() override
    {
        log(QStringLiteral("Unprotect"));
        if (m_script->unprotectLifts)
            m_script->protection = NoProtection;
    }
    // Only the part after the last '/' is returned. A path without '/' gives lastIndexOf -1, so
    // the whole path comes back.
    QString Name() override
    {
        log(QStringLiteral("Name"));
        return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
    }

private:
    // The call is logged before the failure check, so failed calls appear in calls too. "SeekView
    // 9" is checked as SeekView.
    void log(const QString& call)
    {
        m_script->calls << call;
        m_script->maybeFail(call.section(QLatin1Char(' '), 0, 0));
    }

    std::shared_ptr<FakeWordScript> m_script;
    QString m_path;
    int m_position = 0;
};

class FakeApplication : public WordApplication {
public:
    explicit FakeApplication(std::shared_ptr<FakeWordScript> script, QString name = kWordApplicationName)
        : m_script(std::move(script))
        , m_name(std::move(name))
    {
    }

    QString Name() override { return m_name; }
    void Quit() override { log(QStringLiteral("Quit")); }
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override
    {
        log(QStringLiteral("Open ") + fileName);
        return std::make_shared<FakeDocument>(m_script, fileName);
    }
    QString ViewType() override
    {
        log(QStringLiteral("ViewType"));
        return QStringLiteral("1");
    }
    void SetViewType(const QString& type) override { log(QStringLiteral("SetViewType ") + type); }
    void SetDisplayAlerts(bool on) override
    {
        log(QStringLiteral("DisplayAlerts %1").arg(on ? QStringLiteral("True") : QStringLiteral("False")));
    }
    void ActiveDocumentSaveAs(const QString& fileName) override { log(QStringLiteral("SaveAs ") + fileName); }

private:
    void log(const QString& call)
    {
        m_script->calls << call;
        m_script->maybeFail(call.section(QLatin1Char(' '), 0, 0));
    }

    std::shared_ptr<FakeWordScript> m_script;
    QString m_name;
};
}

// A count of 0 means no failures are left, a positive count is spent one call at a time, and a
// negative one fails every call. Each failure carries failureReason.
void FakeWordScript::maybeFail(const QString& member)
{
    auto it = failures.find(member);
    if (it == failures.end() || it->second == 0)
        return;
    if (it->second > 0)
        --it->second;
    throw Failure(QStringLiteral("%1 failed").arg(member), 0, failureReason);
}

// Matches by prefix, so "Open" counts every Open whatever its path.
int FakeWordScript::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& c : calls)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

// m_script is declared before m_registration, so it is already set when the lambdas capture it.
// Each lambda holds its own shared pointer to the script.
FakeWordRegistration::FakeWordRegistration()
    : m_script(std::make_shared<FakeWordScript>())
    , m_registration(
          kWordClass,
          [script = m_script]() -> std::shared_ptr<Component> {
              // Create is logged and counted like the other members, but a scripted failure makes
              // the factory return nullptr rather than throw.
              script->calls << QStringLiteral("Create");
              auto it = script->failures.find(QStringLiteral("Create"));
              if (it != script->failures.end() && it->second != 0) {
                  if (it->second > 0)
                      --it->second;
                  return nullptr;
              }
              return std::make_shared<FakeApplication>(script);
          },
          [script = m_script]() -> std::shared_ptr<Component> {
              // Gives nothing unless running is set, a RunningWordProcessor when runningProgram
              // names one, and otherwise a fake that reports runningName.
              if (!script->running)
                  return nullptr;
              if (!script->runningProgram.isEmpty())
                  return std::make_shared<RunningWordProcessor>(script->runningProgram, script->runningPid);
              return std::make_shared<FakeApplication>(script, script->runningName);
          })
{
}
