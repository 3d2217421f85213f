#include "RunReport.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "FileNameCodec.h"
#include "RunJournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

RunReport::RunReport(const QString& path)
    : m_path(path)
    , m_csv(path.toLower().endsWith(QLatin1String(".csv")))
{
}

QString RunReport::outcomeWord(int status)
{
    switch (static_cast<RunJournal::Status>(status)) {
    case RunJournal::Status::Done:
        return QStringLiteral("done");
    case RunJournal::Status::Failed:
        return QStringLiteral("failed");
    case RunJournal::Status::WouldDo:
        return QStringLiteral("would-do");
    case RunJournal::Status::Pending:
    case RunJournal::Status::Skipped:
        break;
    }
    return QStringLiteral("skipped");
}

QByteArray RunReport::render(const RunJournal& journal) const
{
    QByteArray out;
    if (m_csv)
        out += "input,output,outcome,reason,headers_emptied,footers_emptied,header_first,header_even,header_default,"
               "footer_first,footer_even,footer_default,notes,seconds\r\n";
    for (int i = 0; i < journal.size(); ++i) {
        // A report is text: a byte of a name that is not UTF-8 is written as "\xE9".
        RunJournal::Entry e = journal.entry(i);
        e.path = FileNameCodec::visible(e.path);
        e.output = FileNameCodec::visible(e.output);
        e.reason = FileNameCodec::visible(e.reason);
        for (QString& note : e.notes)
            note = FileNameCodec::visible(note);
        const QString outcome = outcomeWord(static_cast<int>(e.status));
        if (m_csv) {
            const QStringList fields { csvField(e.path), csvField(e.output), outcome, csvField(e.reason),
                QString::number(e.headersEmptied), QString::number(e.footersEmptied),
                QString::number(e.headerTypes.first), QString::number(e.headerTypes.even),
                QString::number(e.headerTypes.primary), QString::number(e.footerTypes.first),
                QString::number(e.footerTypes.even), QString::number(e.footerTypes.primary),
                csvField(e.notes.join(QStringLiteral("; "))), seconds(e.milliseconds) };
            out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
            continue;
        }
        // Fields in a fixed order, input first, as a reader scanning the lines expects.
        const std::pair<const char*, QJsonValue> fields[] = {
            { "input", e.path },
            { "output", e.output.isEmpty() ? QJsonValue() : QJsonValue(e.output) },
            { "outcome", outcome },
            { "reason", e.reason },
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
    // Written as the documents are: whole or not at all, under the very bytes of its name.
    const QByteArray bytes = render(journal);
    try {
        engine::AtomicFile file(FileNameCodec::encodeStd(m_path));
        file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.commit();
    } catch (const engine::EngineError& e) {
        return QStringLiteral("the report was not written: %1").arg(FileNameCodec::decode(e.what()));
    }
    return {};
}
