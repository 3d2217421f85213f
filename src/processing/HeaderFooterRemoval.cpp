#include "HeaderFooterRemoval.h"

#include "OptionsView.h"
#include "PathHelpers.h"
#include "RemovalContext.h"
#include "StepTrap.h"
#include "WordApplication.h"
#include "WordChecks.h"
#include "WordDocument.h"

#include <stdexcept>
#include <vector>

namespace {
enum class Kind { Header, Footer };

template <class T>
T& present(const std::shared_ptr<T>& object)
{
    if (!object)
        throw std::runtime_error("Object variable or With block variable not set");
    return *object;
}

class Removal {
public:
    Removal(const QString& path, Kind kind, const RemovalContext& context)
        : m_path(path), m_kind(kind), m_context(context),
          m_trap(context.ui, kind == Kind::Header ? QStringLiteral("Halvexa2021/08/31.Word1.ClearHeaderFromFile")
                                                  : QStringLiteral("Halvexa2021/08/31.Word1.ClearFooterFromFile"))
    {
    }

    void run()
    {
        const OptionsView& options = m_context.options;
        m_trap.step(100, [&] { m_word = CreateObject<WordApplication>(kWordClass); });
        m_trap.step(102, [&] { m_document = present(m_word).DocumentsOpen(m_path); });
        if (m_trap.test(104, [&] { return CheckProtection(m_context.ui, m_document); })) {
            m_trap.step(quitStep(), [&] { present(m_word).Quit(); });
            return;
        }
        m_trap.step(106, [&] { m_viewType = present(m_word).ViewType(); });
        m_trap.step(108, [&] { present(m_word).SetViewType(QStringLiteral("3")); });
        m_trap.step(110, [&] {
            present(m_document).SetSeekView(m_kind == Kind::Header ? WordDocument::SeekCurrentPageHeader
                                                                   : WordDocument::SeekCurrentPageFooter);
        });

        bool phaseRan = false;
        bool phaseFailed = false;
        if (m_trap.test(112, [&] { return options.allPages(); })) {
            phaseRan = true;
            phaseFailed = !StepTrap::attempt([&] {
                WordDocument& doc = present(m_document);
                for (int pass = 1; pass <= 1000; ++pass) {
                    doc.SelectionWholeStory();
                    doc.SelectionDelete();
                    // Fails after the last story: that failure is how the walk ends.
                    doc.NextHeaderFooter();
                }
            }, &m_ignored);
        } else if (m_trap.test(124, [&] { return options.firstPageOnly(); })) {
            m_trap.step(126, [&] { present(m_document).SetDifferentFirstPageHeaderFooter(true); });
            phaseRan = true;
            phaseFailed = !StepTrap::attempt([&] {
                WordDocument& doc = present(m_document);
                doc.SelectionWholeStory();
                doc.SelectionDelete();
                doc.NextHeaderFooter();
            }, &m_ignored);
        }

        if (!phaseRan) {
            finish([&](int number, const std::function<void()>& action) { m_trap.step(number, action); },
                   [&](int number, const std::function<bool()>& condition) { return m_trap.test(number, condition); });
            return;
        }
        const auto unguarded = [](int, const std::function<void()>& action) { action(); };
        const auto unguardedTest = [](int, const std::function<bool()>& condition) { return condition(); };
        if (!phaseFailed) {
            // After a clean removal, a failing finish starts over once, as a failed removal would.
            QString description;
            if (StepTrap::attempt([&] { finish(unguarded, unguardedTest); }, &description))
                return;
        }
        finish(unguarded, unguardedTest);   // a failure here goes to the caller
    }

private:
    int shift() const { return m_kind == Kind::Footer ? 2 : 0; }
    int quitStep() const { return 150 + shift(); }

    template <typename Step, typename Test>
    void finish(Step step, Test test)
    {
        const OptionsView& options = m_context.options;
        const int s = shift();
        step(134, [&] { present(m_document).SetSeekView(WordDocument::SeekMainDocument); });
        if (m_kind == Kind::Footer)
            step(136, [&] { present(m_document).SetSeekView(WordDocument::SeekMainDocument); });
        step(136 + s, [&] { present(m_word).SetViewType(m_viewType); });
        step(138 + s, [&] { present(m_word).SetDisplayAlerts(false); });
        if (test(140 + s, [&] { return options.saveToFolder(); })) {
            step(142 + s, [&] {
                m_outputPath = CollapseBackslashes(options.outputFolder() + QLatin1Char('/') + FileNameOfPath(m_path));
            });
        } else if (test(144 + s, [&] { return options.saveBesideOriginal(); })) {
            step(146 + s, [&] { m_outputPath = CollapseBackslashes(m_path); });
        }
        step(148 + s, [&] { present(m_word).ActiveDocumentSaveAs(m_outputPath); });
        step(150 + s, [&] { present(m_word).Quit(); });
    }

    const QString m_path;
    const Kind m_kind;
    const RemovalContext& m_context;
    StepTrap m_trap;
    std::shared_ptr<WordApplication> m_word;
    std::shared_ptr<WordDocument> m_document;
    QString m_viewType;
    QString m_outputPath;
    QString m_ignored;
};
}

void ClearHeaderFromFile(const QString& path, const RemovalContext& context)
{
    Removal(path, Kind::Header, context).run();
}

void ClearFooterFromFile(const QString& path, const RemovalContext& context)
{
    Removal(path, Kind::Footer, context).run();
}
