#include "RunReport.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "FileNameCodec.h"
#include "RunJournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString seconds(qint64 milliseconds)
{
    return milliseconds < 0 ? QString() : QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3);
}
}

// Where `path` leads through its links, each of which must be the user's own: a link another
// user made (in a shared folder, say) is no way to have a report of ours written over their choice.
QString RunReport::throughLinks(std::string path, std::string* target)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = path;
            return {};
        }
        if (st.st_uid != ::geteuid())
            return QStringLiteral("%1 is a link that another user owns").arg(FileNameCodec::decode(path));
        std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t size = ::readlink(path.c_str(), next.data(), next.size());
        if (size < 0 || static_cast<std::size_t>(size) >= next.size())
            return QStringLiteral("the link %1 cannot be read").arg(FileNameCodec::decode(path));
        next.resize(static_cast<std::size_t>(size));
        const auto slash = path.find_last_of('/');
        path = next.front() == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    return QStringLiteral("%1 leads through too many links").arg(FileNameCodec::decode(path));
}

RunReport::RunReport(const QString& path)
    : m_path(path)
    , m_csv(path.toLower().endsWith(QLatin1String(".csv")))
{
}

QByteArray RunReport::render(const RunJournal& journal) const
{
    QByteArray out;
    if (m_csv)
        out += "input,output,outcome,reason,headers_emptied,footers_emptied,header_first,header_even,header_default,"
               "footer_first,footer_even,footer_default,notes,seconds,reason_code\r\n";
    for (int i = 0; i < journal.size(); ++i) {
        // A report is text that tells every name apart: a byte of a name that is not UTF-8 is
        // written as "\xE9", a backslash as "\\", a line break as "\n".
        RunJournal::Entry e = journal.entry(i);
        e.input = FileNameCodec::escaped(e.input);
        e.output = FileNameCodec::escaped(e.output);
        e.reason = FileNameCodec::escaped(e.reason);
        for (QString& note : e.notes)
            note = FileNameCodec::escaped(note);
        const QString outcome = DocumentOutcome::word(e.status);
        const QString reasonCode = ReasonCodeWord(e.reasonCode);
        if (m_csv) {
            const QStringList fields { csvField(e.input), csvField(e.output), outcome, csvField(e.reason),
                QString::number(e.headersEmptied), QString::number(e.footersEmptied),
                QString::number(e.headerTypes.first), QString::number(e.headerTypes.even),
                QString::number(e.headerTypes.primary), QString::number(e.footerTypes.first),
                QString::number(e.footerTypes.even), QString::number(e.footerTypes.primary),
                csvField(e.notes.join(QStringLiteral("; "))), seconds(e.milliseconds), reasonCode };
            out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
            continue;
        }
        // Fields in a fixed order, input first, as a reader scanning the lines expects.
        const std::pair<const char*, QJsonValue> fields[] = {
            { "input", e.input },
            { "output", e.output.isEmpty() ? QJsonValue() : QJsonValue(e.output) },
            { "outcome", outcome },
            { "reason", e.reason },
            { "reason_code", reasonCode },
            { "emptied",
                QJsonObject { { QStringLiteral("headers"), e.headersEmptied },
                    { QStringLiteral("footers"), e.footersEmptied },
                    { QStringLiteral("header_first"), e.headerTypes.first },
                    { QStringLiteral("header_even"), e.headerTypes.even },
                    { QStringLiteral("header_default"), e.headerTypes.primary },
                    { QStringLiteral("footer_first"), e.footerTypes.first },
                    { QStringLiteral("footer_even"), e.footerTypes.even },
                    { QStringLiteral("footer_default"), e.footerTypes.primary } } },
            { "notes", QJsonArray::fromStringList(e.notes) },
            { "seconds", e.milliseconds < 0 ? QJsonValue() : QJsonValue(static_cast<double>(e.milliseconds) / 1000.0) },
        };
        QByteArray line = "{";
        for (const auto& [name, value] : fields) {
            if (line.size() > 1)
                line += ',';
            const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
            line += '"' + QByteArray(name) + "\":" + wrapped.mid(1, wrapped.size() - 2);
        }
        out += line + "}\n";
    }
    return out;
}

QString RunReport::write(const RunJournal& journal) const
{
    // Written as the documents are: whole or not at all, under the very bytes of its name, and
    // through a link to the file it leads to.
    const QByteArray bytes = render(journal);
    std::string target;
    if (const QString refused = throughLinks(FileNameCodec::encodeStd(m_path), &target); !refused.isEmpty())
        return QStringLiteral("the report was not written: %1").arg(refused);
    try {
        engine::AtomicFile file(target);
        file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.commit();
    } catch (const engine::EngineError& e) {
        return QStringLiteral("the report was not written: %1").arg(FileNameCodec::decode(e.what()));
    }
    return {};
}
