#include "DocumentRoute.h"

#include "EngineError.h"
#include "FileNameCodec.h"
#include "FormatSniffer.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

DocumentRoute office(const char* description)
{
    return { DocumentRoute::Engine::Office, QString::fromLatin1(description) };
}

QByteArray head(const QString& path)
{
    QFile file;
    const int fd = ::open(FileNameCodec::encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    return file.read(4096);
}

} // namespace

namespace {

DocumentRoute byContent(const QString& path)
{
    using Kind = engine::EngineError::Kind;
    try {
        engine::FormatSniffer::requireZip(FileNameCodec::encodeStd(path));
        // An OpenDocument package names its type in a first, stored entry "mimetype".
        const QByteArray bytes = head(path);
        if (bytes.mid(30, 8) == "mimetype"
            && (bytes.mid(38).startsWith("application/vnd.oasis.opendocument.text")
                || bytes.mid(38).startsWith("application/vnd.sun.xml.writer")))
            return office("an OpenDocument text");
    } catch (const engine::EngineError& e) {
        if (e.kind() == Kind::LegacyBinary)
            return { DocumentRoute::Engine::Word97, QStringLiteral("a legacy binary Word document (.doc)") };
        if (e.kind() == Kind::NotWord) {
            const QByteArray bytes = head(path);
            if (bytes.startsWith("{\\rtf"))
                return { DocumentRoute::Engine::Rtf, QStringLiteral("an RTF document") };
            if (bytes.contains("schemas.microsoft.com/office/word/2003/wordml") || bytes.contains("<w:wordDocument"))
                return { DocumentRoute::Engine::WordMl, QStringLiteral("a Word 2003 XML document") };
            if (bytes.contains("urn:oasis:names:tc:opendocument:xmlns:office:1.0")
                && bytes.contains("application/vnd.oasis.opendocument.text"))
                return office("an OpenDocument text");
        }
    }
    return {};
}

} // namespace

DocumentRoute DocumentRoute::of(const QString& path, EngineChoice choice)
{
    DocumentRoute route = byContent(path);
    if (route.engine == Engine::Word97 || route.engine == Engine::Rtf || route.engine == Engine::WordMl) {
        if (choice == EngineChoice::LibreOfficeOnly)
            route.engine = Engine::Office;
        route.officeTakesOver = choice == EngineChoice::OwnFirst;
    }
    return route;
}
