#include "WorkerRecord.h"

#include "CliRequest.h"
#include "FileNameCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <iterator>

namespace {
// Texts that may hold a name's bytes that are not UTF-8 travel as those bytes, which JSON's
// UTF-8 would not keep.
QString packed(const QString& text)
{
    return QString::fromLatin1(FileNameCodec::encode(text).toBase64());
}

QString unpacked(const QJsonValue& value)
{
    return FileNameCodec::decode(QByteArray::fromBase64(value.toString().toLatin1()));
}

QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool objectOf(const QByteArray& text, QJsonObject* object)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    *object = document.object();
    return error.error == QJsonParseError::NoError && document.isObject();
}

const char* const kFlags[]
    = { "headers", "footers", "first-page-only", "in-place", "force", "keep-tree", "keep-page-numbers" };

std::array<bool*, std::size(kFlags)> flagsOf(CliRequest& r)
{
    return { &r.headers, &r.footers, &r.firstPageOnly, &r.inPlace, &r.force, &r.keepTree, &r.keepPageNumbers };
}
}

QByteArray WorkerRecord::requestLine(const CliRequest& request)
{
    CliRequest r = request;
    QJsonObject object { { QStringLiteral("out"), packed(r.outputFolder) },
        { QStringLiteral("backup"), packed(r.backupSuffix) }, { QStringLiteral("timeout"), r.timeoutSeconds },
        { QStringLiteral("engine"), EngineChoiceName(r.engine) } };
    const auto flags = flagsOf(r);
    for (size_t i = 0; i < flags.size(); ++i)
        object.insert(QLatin1String(kFlags[i]), *flags[i]);
    return line({ { QStringLiteral("request"), object } });
}

bool WorkerRecord::readRequest(const QByteArray& text, CliRequest* request)
{
    QJsonObject outer;
    if (!objectOf(text, &outer) || !outer.value(QStringLiteral("request")).isObject())
        return false;
    const QJsonObject object = outer.value(QStringLiteral("request")).toObject();
    const QJsonValue timeout = object.value(QStringLiteral("timeout"));
    if (!object.value(QStringLiteral("out")).isString() || !object.value(QStringLiteral("backup")).isString()
        || !timeout.isDouble() || timeout.toInt() <= 0)
        return false;
    const auto engine = EngineChoiceNamed(object.value(QStringLiteral("engine")).toString());
    if (!engine)
        return false;
    CliRequest r;
    r.engine = *engine;
    const auto flags = flagsOf(r);
    for (size_t i = 0; i < flags.size(); ++i) {
        const QJsonValue flag = object.value(QLatin1String(kFlags[i]));
        if (!flag.isBool())
            return false;
        *flags[i] = flag.toBool();
    }
    r.outputFolder = unpacked(object.value(QStringLiteral("out")));
    r.backupSuffix = unpacked(object.value(QStringLiteral("backup")));
    r.timeoutSeconds = timeout.toInt();
    r.worker = true;
    *request = r;
    return true;
}

QByteArray WorkerRecord::documentLine(int index, const QString& document, const QString& place)
{
    return line({ { QStringLiteral("document"), index }, { QStringLiteral("path"), packed(document) },
        { QStringLiteral("place"), packed(place) } });
}

bool WorkerRecord::readDocument(const QByteArray& text, int* index, QString* document, QString* place)
{
    QJsonObject object;
    if (!objectOf(text, &object) || !object.value(QStringLiteral("path")).isString()
        || !object.value(QStringLiteral("place")).isString())
        return false;
    const int at = object.value(QStringLiteral("document")).toInt(-1);
    if (at < 0)
        return false;
    *index = at;
    *document = unpacked(object.value(QStringLiteral("path")));
    *place = unpacked(object.value(QStringLiteral("place")));
    return !document->isEmpty();
}

QByteArray WorkerRecord::entryLine(int index, const RunJournal::Entry& entry)
{
    QJsonArray notes;
    for (const QString& note : entry.notes)
        notes.append(packed(note));
    return line({
        { QStringLiteral("at"), index },
        { QStringLiteral("status"), DocumentOutcome::word(entry.status) },
        { QStringLiteral("output"), packed(entry.output) },
        { QStringLiteral("reason"), packed(entry.reason) },
        { QStringLiteral("code"), ReasonCodeWord(entry.reasonCode) },
        { QStringLiteral("notes"), notes },
        { QStringLiteral("headers"), entry.headersEmptied },
        { QStringLiteral("footers"), entry.footersEmptied },
        { QStringLiteral("types"),
            QJsonArray { entry.headerTypes.first, entry.headerTypes.even, entry.headerTypes.primary,
                entry.footerTypes.first, entry.footerTypes.even, entry.footerTypes.primary } },
        { QStringLiteral("ms"), static_cast<double>(entry.milliseconds) },
    });
}

QByteArray WorkerRecord::problemLine(const QString& problem)
{
    return line({ { QStringLiteral("problem"), packed(problem) } });
}

bool WorkerRecord::read(const QByteArray& text, int* index, RunJournal::Entry* entry, QString* problem)
{
    QJsonObject object;
    if (!objectOf(text, &object))
        return false;
    if (object.value(QStringLiteral("problem")).isString()) {
        *index = -1;
        *problem = unpacked(object.value(QStringLiteral("problem")));
        return true;
    }
    const int at = object.value(QStringLiteral("at")).toInt(-1);
    const auto status = DocumentOutcome::statusNamed(object.value(QStringLiteral("status")).toString());
    // A record without a code tells no more than its reason's prose.
    const auto code = ReasonCodeNamed(object.value(QStringLiteral("code")).toString());
    if (at < 0 || !status || !code)
        return false;
    *index = at;
    entry->status = *status;
    entry->output = unpacked(object.value(QStringLiteral("output")));
    entry->reason = unpacked(object.value(QStringLiteral("reason")));
    entry->reasonCode = *code;
    entry->notes.clear();
    for (const QJsonValue& note : object.value(QStringLiteral("notes")).toArray())
        entry->notes << unpacked(note);
    entry->headersEmptied = object.value(QStringLiteral("headers")).toInt();
    entry->footersEmptied = object.value(QStringLiteral("footers")).toInt();
    const QJsonArray types = object.value(QStringLiteral("types")).toArray();
    entry->headerTypes = { types.at(0).toInt(), types.at(1).toInt(), types.at(2).toInt() };
    entry->footerTypes = { types.at(3).toInt(), types.at(4).toInt(), types.at(5).toInt() };
    entry->milliseconds = static_cast<qint64>(object.value(QStringLiteral("ms")).toDouble(-1));
    return true;
}
