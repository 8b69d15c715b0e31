/*
 * Reduces values to a few types before they are stored and reads them back by type. Because
 * normalisation leaves one integer type, one list type and one map type, most typed getters test a
 * single type id and answer nothing on a mismatch; wholeNumber() and boolValue() are the lenient
 * readers. Keeping the values is left to storeValue, storeCount and removeValue, and the change is
 * signalled after they return, so a listener reads the new state.
 */
#include "support/PreferenceStore.h"

#include <cmath>

namespace mendra {

// Lists and maps are normalised recursively, and one element that cannot be stored, such as a NaN
// or an invalid variant, refuses the whole container rather than being dropped.
std::optional<QVariant> normalisedPreference(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // A value above 2^63 - 1 has no signed 64-bit form and would turn negative, so it is
        // refused.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt; // no JSON form
        return QVariant(d);
    }
    case QMetaType::QString:
        return value;
    // Becomes a plain variant list, the only list type stringArray() accepts.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto n = normalisedPreference(element);
            if (!n)
                return std::nullopt;
            list.append(*n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            auto n = normalisedPreference(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Expects normalised values: a QVariant still holding an Int gives nothing. A double of 3.0 gives
// 3, while 3.5 gives nothing.
std::optional<qint64> wholeNumber(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::LongLong:
        return object.toLongLong();
    case QMetaType::Double: {
        // 2^63 itself is a double but no integer: the bound is exclusive.
        const double d = object.toDouble();
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. -2^63 fits exactly, so the lower bound is inclusive.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63)
            return std::nullopt;
        return qint64(d);
    }
    case QMetaType::QString: {
        // Decimal digits only: no "0x1F", "1e3" or "12.5".
        const QString text = object.toString().trimmed();
        const qsizetype first = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
        // Empty text or a lone sign has no digits, and the loop below would let it through.
        if (text.size() == first)
            return std::nullopt;
        for (qsizetype i = first; i < text.size(); ++i)
            if (text[i] < u'0' || text[i] > u'9')
                return std::nullopt;
        bool ok = false;
        // Digits alone can still overflow: "9223372036854775808" passes the loop and fails here.
        const qint64 value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool preferenceBool(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::Bool:
        return object.toBool();
    case QMetaType::LongLong:
        return object.toLongLong() != 0;
    case QMetaType::Double:
        return object.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = object.toString().trimmed();
        if (s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        // A leading integer counts, as "1abc" does; anything else is false.
        qsizetype end = 0;
        if (end < s.size() && (s[end] == u'+' || s[end] == u'-'))
            ++end;
        const qsizetype digitsStart = end;
        while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128)
            ++end;
        if (end == digitsStart)
            return false;
        // Looking for a nonzero digit avoids converting the number, so a long run of digits cannot
        // overflow. "-007x" is true; "000" is false.
        for (qsizetype i = digitsStart; i < end; ++i)
            if (s[i] != u'0')
                return true;
        return false;
    }
    default:
        return false;
    }
}

std::optional<bool> PreferenceStore::boolean(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> PreferenceStore::integer(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<double> PreferenceStore::number(const QString& key) const
{
    // Integers are accepted too, since a stored 2 stays an integer; beyond 2^53 the double may be
    // rounded.
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double)
        return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> PreferenceStore::wholeNumber(const QString& key) const
{
    return mendra::wholeNumber(object(key));
}

std::optional<QString> PreferenceStore::string(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QStringList> PreferenceStore::stringArray(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    // One element that is no string makes the whole array unreadable; an empty list gives an empty
    // array, not nothing.
    for (const QVariant& element : v.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(element.toString());
    }
    return out;
}

std::optional<QVariantMap> PreferenceStore::dictionary(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

// All or nothing: {a: 2.0, b: "3"} reads as {a: 2, b: 3}, but a single 2.5 makes the whole map
// unreadable, and replaceCounts() then moves it aside.
std::optional<QVariantMap> PreferenceStore::counts(const QString& key) const
{
    auto map = dictionary(key);
    if (!map)
        return std::nullopt;
    for (QVariant& count : *map) {
        const std::optional<qint64> whole = mendra::wholeNumber(count);
        if (!whole)
            return std::nullopt;
        count = QVariant(qlonglong(*whole));
    }
    return map;
}

// An invalid value removes the key and counts as success even if the key was absent. On false,
// nothing was stored or signalled.
bool PreferenceStore::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    auto n = normalisedPreference(value);
    if (!n)
        return false;
    storeValue(key, *n);
    emit changed(key);
    return true;
}

void PreferenceStore::remove(const QString& key)
{
    if (removeValue(key))
        emit changed(key);
}

QString PreferenceStore::unreadableKey(const QString& key, int n)
{
    return key + QStringLiteral(".unreadable.") + QString::number(n);
}

std::optional<QString> PreferenceStore::moveAside(const QString& key)
{
    const QVariant stored = object(key);
    if (!stored.isValid())
        return std::nullopt;
    int n = 0;
    // Takes the first free number so that earlier backups survive: with 0 and 1 in use, the value
    // goes to 2.
    while (contains(unreadableKey(key, n)))
        ++n;
    const QString backup = unreadableKey(key, n);
    // The copy is stored before the original is removed, so the value stays in the store
    // throughout. Listeners hear of both keys.
    setObject(backup, stored);
    remove(key);
    return backup;
}

void PreferenceStore::replaceStringArray(const QString& key, const QStringList& value)
{
    // An absent key fails this test too, but moveAside() then returns without doing anything.
    if (!stringArray(key))
        moveAside(key);
    setStringArray(key, value);
}

void PreferenceStore::replaceCounts(const QString& key, const QVariantMap& value)
{
    if (!counts(key))
        moveAside(key);
    const std::optional<QVariant> n = normalisedPreference(QVariant(value));
    if (!n)
        return;
    // Goes through storeCount rather than storeValue so that a store shared between processes can
    // add this process's increase instead of overwriting theirs.
    storeCount(key, *n);
    emit changed(key);
}

// The value is built in the form normalisation would give, so that step is skipped.
void PreferenceStore::setCount(const QString& key, qint64 value)
{
    storeCount(key, QVariant(qlonglong(value)));
    emit changed(key);
}

// Unlike boolean(), this cannot tell absent from false, and it converts: a stored "yes" is true
// here and nothing there.
bool PreferenceStore::boolValue(const QString& key) const
{
    return preferenceBool(object(key));
}

} // namespace mendra
