#include "DocumentRoute.h"

#include "EngineError.h"
#include "FileNameCodec.h"
#include "FormatSniffer.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

namespace {

DocumentRoute office(const char* description)
{
    return { DocumentRoute::Engine::Office, QString::fromLatin1(description) };
}

// Text documents and their templates; other OpenDocument texts (a master document, a web page)
// and the older StarOffice format stay with LibreOffice.
bool isOdfText(const QByteArray& mimetype)
{
    return mimetype == "application/vnd.oasis.opendocument.text"
        || mimetype == "application/vnd.oasis.opendocument.text-template";
}

// The route of an OpenDocument text of either form (`mimetype` as the file names it).
DocumentRoute openDocumentText(const QByteArray& mimetype)
{
    if (isOdfText(mimetype))
        return { DocumentRoute::Engine::Odf, QStringLiteral("an OpenDocument text") };
    return office("an OpenDocument text");
}

// The value of the flat document's office:mimetype, read from its first bytes; empty if absent.
QByteArray flatMimetype(const QByteArray& bytes)
{
    const int at = bytes.indexOf(":mimetype=");
    if (at < 0 || at + 11 > bytes.size())
        return {};
    const char quote = bytes[at + 10];
    const int end = bytes.indexOf(quote, at + 11);
    return end < 0 ? QByteArray() : bytes.mid(at + 11, end - at - 11);
}

DocumentRoute byContent(const QString& path)
{
    using Kind = engine::EngineError::Kind;
    // One look at the file: its first bytes tell the format and, for the formats decided here,
    // all that is needed.
    const std::string name = FileNameCodec::encodeStd(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {}; // the engine says why
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    std::string first;
    try {
        engine::FormatSniffer::requireZip(name, fd, &first);
        const QByteArray bytes = QByteArray::fromStdString(first);
        // An OpenDocument package names its type in a first, stored entry "mimetype".
        // Its local header gives the stored size; the name stands at 30, the data after its extra field.
        const auto le16 = [&](int at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at]))
                | static_cast<int>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        if (bytes.size() >= 38 && bytes.mid(30, 8) == "mimetype" && le16(26) == 8) {
            const QByteArray mimetype = bytes.mid(30 + 8 + le16(28), le16(18));
            if (mimetype.startsWith("application/vnd.oasis.opendocument.text")
                || mimetype.startsWith("application/vnd.sun.xml.writer"))
                return le16(8) == 0 ? openDocumentText(mimetype) : office("an OpenDocument text");
        }
    } catch (const engine::EngineError& e) {
        if (e.kind() == Kind::LegacyBinary)
            return { DocumentRoute::Engine::Word97, QStringLiteral("a legacy binary Word document (.doc)") };
        if (e.kind() == Kind::NotWord) {
            const QByteArray bytes = QByteArray::fromStdString(first);
            if (bytes.startsWith("{\\rtf"))
                return { DocumentRoute::Engine::Rtf, QStringLiteral("an RTF document") };
            if (bytes.contains("schemas.microsoft.com/office/word/2003/wordml") || bytes.contains("<w:wordDocument"))
                return { DocumentRoute::Engine::WordMl, QStringLiteral("a Word 2003 XML document") };
            if (bytes.contains("urn:oasis:names:tc:opendocument:xmlns:office:1.0")
                && bytes.contains("application/vnd.oasis.opendocument.text"))
                return openDocumentText(flatMimetype(bytes));
        }
    }
    return {};
}

} // namespace

DocumentRoute DocumentRoute::of(const QString& path, EngineChoice choice)
{
    DocumentRoute route = byContent(path);
    if (route.engine == Engine::Word97 || route.engine == Engine::Rtf || route.engine == Engine::WordMl
        || route.engine == Engine::Odf) {
        if (choice == EngineChoice::LibreOfficeOnly)
            route.engine = Engine::Office;
        route.officeTakesOver = choice == EngineChoice::OwnFirst;
    }
    return route;
}
