#include "support/JsonFilePreferenceStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace mendra {

namespace {

QByteArray jsonString(const QString& s)
{
    // QJsonDocument escapes strings correctly; take the element back out of a one-element array.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void writeValue(QByteArray& out, const QVariant& v, int indent)
{
    const QByteArray pad(indent * 2, ' ');
    const QByteArray innerPad((indent + 1) * 2, ' ');
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        break;
    case QMetaType::LongLong:
        out += QByteArray::number(v.toLongLong());
        break;
    case QMetaType::Double: {
        QByteArray d = QByteArray::number(v.toDouble(), 'g', 17);
        // Keep the value a double when read back.
        if (!d.contains('.') && !d.contains('e') && !d.contains('E'))
            d += ".0";
        out += d;
        break;
    }
    case QMetaType::QString:
        out += jsonString(v.toString());
        break;
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        if (list.isEmpty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            out += innerPad;
            writeValue(out, list[i], indent + 1);
            out += i + 1 < list.size() ? ",\n" : "\n";
        }
        out += pad + "]";
        break;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        if (map.isEmpty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        qsizetype i = 0;
        for (auto it = map.begin(); it != map.end(); ++it, ++i) {
            out += innerPad + jsonString(it.key()) + ": ";
            writeValue(out, it.value(), indent + 1);
            out += i + 1 < map.size() ? ",\n" : "\n";
        }
        out += pad + "}";
        break;
    }
    default:
        out += "null";
        break;
    }
}

QVariant fromJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        // The parser keeps a number written without fraction or exponent as an integer.
        const QVariant n = v.toVariant();
        if (n.typeId() == QMetaType::LongLong)
            return n;
        return QVariant(v.toDouble());
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& e : v.toArray()) {
            const QVariant converted = fromJson(e);
            if (converted.isValid())
                list.append(converted);
        }
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QVariant converted = fromJson(it.value());
            if (converted.isValid())
                map.insert(it.key(), converted);
        }
        return map;
    }
    default:
        return {};
    }
}

} // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(QString path, const Logger& log, QObject* parent)
    : PreferenceStore(parent), path_(std::move(path)), log_(log)
{
    load();
}

QString JsonFilePreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mendra/preferences.json");
}

QByteArray JsonFilePreferenceStore::serialise(const QHash<QString, QVariant>& values)
{
    QVariantMap sorted;
    for (auto it = values.begin(); it != values.end(); ++it)
        sorted.insert(it.key(), it.value());
    QByteArray out;
    writeValue(out, sorted, 0);
    out += '\n';
    return out;
}

std::optional<QHash<QString, QVariant>> JsonFilePreferenceStore::parse(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QHash<QString, QVariant> values;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QVariant v = fromJson(it.value());
        if (v.isValid())
            values.insert(it.key(), v);
    }
    return values;
}

void JsonFilePreferenceStore::load()
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        log_.error(QStringLiteral("preferences: cannot read %1: %2").arg(path_, file.errorString()));
        keepFileAsIs_ = true;
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (auto parsed = parse(data)) {
        values_ = std::move(*parsed);
        return;
    }
    const QString aside = path_ + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    if (QFile::rename(path_, aside)) {
        movedAside_ = aside;
        log_.error(QStringLiteral("preferences: unreadable file moved to %1; starting with defaults").arg(aside));
    } else {
        log_.error(QStringLiteral("preferences: unreadable file %1 could not be moved aside; changes stay in memory").arg(path_));
        keepFileAsIs_ = true;
    }
}

void JsonFilePreferenceStore::save()
{
    // A file that could not be read or moved aside is the user's data: never write over it.
    if (keepFileAsIs_) {
        lastSaveOk_ = false;
        return;
    }
    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path_);
    lastSaveOk_ = false;
    if (!file.open(QIODevice::WriteOnly)) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(serialise(values_));
    if (!file.commit()) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return;
    }
    lastSaveOk_ = true;
}

bool JsonFilePreferenceStore::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    auto n = normalisedPreference(value);
    if (!n)
        return false;
    values_.insert(key, *n);
    save();
    emit changed(key);
    return true;
}

void JsonFilePreferenceStore::remove(const QString& key)
{
    if (values_.remove(key) == 0)
        return;
    save();
    emit changed(key);
}

} // namespace mendra
