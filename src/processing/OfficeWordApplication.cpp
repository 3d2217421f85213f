#include "OfficeWordApplication.h"

#include "DocumentRoute.h"
#include "OfficeCall.h"
#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "OfficeError.h"
#include "OfficeWordDocument.h"
#include "ShutdownHooks.h"

#include <QFile>

#include <cmath>

namespace {

// Our LibreOffice must not outlive the program, also when it ends at once.
void endOfficeWithProgram()
{
    static const int hook = ShutdownHooks::add([] { office::OfficeConnection::endShared(); });
    (void)hook;
}

} // namespace

OfficeWordApplication::OfficeWordApplication(office::OfficeLocator locate, WarningSink warnings)
    : m_locate(std::move(locate)), m_warnings(std::move(warnings))
{
}

QString OfficeWordApplication::Name()
{
    return kWordApplicationName;
}

void OfficeWordApplication::Quit()
{
    m_active.reset();
}

OfficeWordDocument& OfficeWordApplication::active()
{
    if (!m_active)
        throw Failure(QStringLiteral("This command is not available because no document is open."), 4248);
    return *m_active;
}

std::shared_ptr<WordDocument> OfficeWordApplication::DocumentsOpen(const QString& fileName)
{
    if (fileName.isEmpty())
        throw Failure(QStringLiteral("No document was named to open."), 5174);
    const std::optional<std::string> program = m_locate ? m_locate() : std::nullopt;
    if (!program) {
        const QString what = DocumentRoute::of(fileName).description;
        throw Failure(QStringLiteral("\"%1\" is %2; LibreOffice is needed for this format and it is not installed.")
                          .arg(fileName, what.isEmpty() ? QStringLiteral("not a Word 2007 or later document") : what),
                      Failure::CannotCreateObject);
    }
    m_active.reset();   // one document at a time, as in the native engine
    auto document = OfficeCall([&] {
        endOfficeWithProgram();
        const std::string path = QFile::encodeName(fileName).toStdString();
        try {
            return office::OfficeDocument::open(office::OfficeConnection::shared(*program), path);
        } catch (const office::OfficeError& e) {
            if (e.kind() != office::OfficeError::Kind::Lost)
                throw;
        }
        // LibreOffice may have died of the previous document; only a document that ends a
        // fresh one too is the cause.
        return office::OfficeDocument::open(office::OfficeConnection::shared(*program), path);
    });
    m_active = std::make_shared<OfficeWordDocument>(std::move(document));
    return m_active;
}

QString OfficeWordApplication::ViewType()
{
    active();
    return QString::number(m_viewType);
}

void OfficeWordApplication::SetViewType(const QString& type)
{
    active();
    bool ok = false;
    const double value = type.trimmed().toDouble(&ok);
    if (!ok)
        throw Failure(QStringLiteral("Type mismatch"), 13);
    m_viewType = static_cast<int>(std::nearbyint(value));
}

void OfficeWordApplication::SetDisplayAlerts(bool)
{
    // LibreOffice is never asked to prompt: its questions are answered by the office engine.
}

void OfficeWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    OfficeWordDocument& document = active();
    if (fileName.isEmpty())
        throw Failure(QStringLiteral("The document %1 could not be saved: no file name was given.").arg(document.Name()),
                      5152);
    OfficeCall([&] { document.officeDocument().saveAs(QFile::encodeName(fileName).toStdString()); });
    if (m_warnings)
        for (const std::string& warning : document.officeDocument().warnings())
            m_warnings(QString::fromUtf8(warning));
}
