#include "EngineWordApplication.h"

#include "EngineCall.h"
#include "EngineWordDocument.h"
#include "Failure.h"

#include <QFile>

#include <cmath>

EngineWordApplication::EngineWordApplication(WarningSink warnings)
    : m_warnings(std::move(warnings))
{
}

QString EngineWordApplication::Name()
{
    return kWordApplicationName;
}

void EngineWordApplication::Quit()
{
    m_active.reset();
}

EngineWordDocument& EngineWordApplication::active()
{
    if (!m_active)
        throw Failure(QStringLiteral("This command is not available because no document is open."), 4248);
    return *m_active;
}

std::shared_ptr<WordDocument> EngineWordApplication::DocumentsOpen(const QString& fileName)
{
    if (fileName.isEmpty())
        throw Failure(QStringLiteral("No document was named to open."), 5174);
    auto document = EngineCall([&] { return engine::Document::open(QFile::encodeName(fileName).toStdString()); });
    m_active = std::make_shared<EngineWordDocument>(std::move(document));
    return m_active;
}

QString EngineWordApplication::ViewType()
{
    active();
    return QString::number(m_viewType);
}

void EngineWordApplication::SetViewType(const QString& type)
{
    active();
    bool ok = false;
    const double value = type.trimmed().toDouble(&ok);
    if (!ok)
        throw Failure(QStringLiteral("Type mismatch"), 13);
    m_viewType = static_cast<int>(std::nearbyint(value));
}

void EngineWordApplication::SetDisplayAlerts(bool on)
{
    m_displayAlerts = on;
}

void EngineWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    EngineWordDocument& document = active();
    if (fileName.isEmpty())
        throw Failure(QStringLiteral("The document %1 could not be saved: no file name was given.").arg(document.Name()),
                      5152);
    EngineCall([&] { document.engineDocument().saveAs(QFile::encodeName(fileName).toStdString()); });
    if (m_warnings)
        for (const std::string& warning : document.engineDocument().warnings())
            m_warnings(QString::fromUtf8(warning));
}
