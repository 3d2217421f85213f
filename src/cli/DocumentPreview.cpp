#include "DocumentPreview.h"

#include "Document.h"
#include "DocumentRoute.h"
#include "EngineError.h"

#include <QFile>

namespace {
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

constexpr int kExcerptLength = 60;

QString typeName(StorySlot slot)
{
    switch (slot) {
    case StorySlot::First:
        return QStringLiteral("first");
    case StorySlot::Even:
        return QStringLiteral("even");
    case StorySlot::Default:
        break;
    }
    return QStringLiteral("default");
}

DocumentPreview::Story describe(const engine::Document& document, const StoryRef& ref)
{
    DocumentPreview::Story story;
    story.section = ref.section + 1;
    story.kind = ref.kind == StoryKind::Header ? QStringLiteral("header") : QStringLiteral("footer");
    story.type = typeName(ref.slot);
    QStringList parts;
    const QString text = QString::fromStdString(document.storyText(ref)).simplified();
    if (!text.isEmpty())
        parts << QLatin1Char('"')
                + (text.size() > kExcerptLength ? text.left(kExcerptLength - 3) + QStringLiteral("...") : text)
                + QLatin1Char('"');
    for (const std::string& feature : document.storyFeatures(ref))
        parts << QString::fromStdString(feature);
    story.shows = !parts.isEmpty();
    story.excerpt = story.shows ? parts.join(QStringLiteral(", ")) : QStringLiteral("blank");
    return story;
}
}

int DocumentPreview::count(const QString& kind) const
{
    int n = 0;
    for (const Story& story : stories)
        n += story.kind == kind ? 1 : 0;
    return n;
}

DocumentPreview DocumentPreview::of(const QString& path, bool headers, bool footers, bool firstPageOnly)
{
    DocumentPreview preview;
    const DocumentRoute route = DocumentRoute::of(path);
    if (route.engine == DocumentRoute::Engine::Office) {
        preview.notes << QStringLiteral("%1, handled through LibreOffice: its stories are not listed in a dry run")
                             .arg(route.description);
        return preview;
    }
    try {
        const auto document = engine::Document::open(QFile::encodeName(path).toStdString());
        preview.inspected = true;
        if (document->protection() != engine::Protection::None) {
            if (document->protectionNeedsPassword()) {
                preview.refused = true;
                preview.reason = QStringLiteral("it is protected with a password");
                return preview;
            }
            preview.notes << QStringLiteral("its protection (without a password) is kept in the result");
        }
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            if (!(kind == StoryKind::Header ? headers : footers))
                continue;
            if (firstPageOnly) {
                const StorySlot slot = document->differentFirstPage(0) ? StorySlot::First : StorySlot::Default;
                Story story = describe(*document, StoryRef { 0, kind, slot });
                story.type = QStringLiteral("first");
                preview.stories.push_back(story);
                continue;
            }
            for (const StoryRef& ref : document->shownStories(kind))
                preview.stories.push_back(describe(*document, ref));
        }
    } catch (const engine::EngineError& e) {
        preview.refused = true;
        preview.reason = QString::fromStdString(e.what());
    }
    return preview;
}
