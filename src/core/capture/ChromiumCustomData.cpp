#include "capture/ChromiumCustomData.h"

#include <QList>

#include <algorithm>

namespace mendra::ChromiumCustomData {
namespace {

// Offsets and lengths stay in 64 bits: twice a 32-bit length cannot wrap, and no sum can pass the buffer
// unnoticed.
class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    std::optional<quint32> u32At(quint64 offset) const
    {
        if (offset > size() || size() - offset < 4)
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(data_.data()) + offset;
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }

    // The string at the cursor; moves the cursor past it and its padding.
    std::optional<QString> string()
    {
        const std::optional<quint32> length = u32At(cursor_);
        if (!length)
            return std::nullopt;
        const quint64 from = cursor_ + 4;
        const quint64 bytes = quint64(*length) * 2;
        if (from > size() || size() - from < bytes)
            return std::nullopt;
        QString text = decodeUnits(reinterpret_cast<const uchar*>(data_.data()) + from, *length);
        cursor_ = (from + bytes + 3) & ~quint64(3);
        return text;
    }

    void seek(quint64 offset) { cursor_ = offset; }

private:
    quint64 size() const { return quint64(data_.size()); }

    static QString decodeUnits(const uchar* p, quint32 count)
    {
        QString out(qsizetype(count), Qt::Uninitialized);
        char16_t* units = reinterpret_cast<char16_t*>(out.data());
        for (quint32 i = 0; i < count; ++i)
            units[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
        // A surrogate without its partner is ill-formed.
        for (quint32 i = 0; i < count; ++i) {
            const char16_t u = units[i];
            if (QChar::isHighSurrogate(u) && i + 1 < count && QChar::isLowSurrogate(units[i + 1])) {
                ++i;
                continue;
            }
            if (QChar::isSurrogate(u))
                units[i] = QChar::ReplacementCharacter;
        }
        return out;
    }

    QByteArrayView data_;
    quint64 cursor_ = 0;
};

void appendU32(QByteArray& out, quint32 value)
{
    const char bytes[4] = {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF),
                           char(value >> 24 & 0xFF)};
    out.append(bytes, 4);
}

void appendString(QByteArray& out, const QString& text)
{
    appendU32(out, quint32(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const char bytes[2] = {char(u & 0xFF), char(u >> 8)};
        out.append(bytes, 2);
    }
    while (out.size() % 4 != 0)
        out.append('\0');
}

bool codePointLess(const QString& a, const QString& b)
{
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

} // namespace

std::optional<QMap<QString, QString>> decode(QByteArrayView data)
{
    Reader reader(data);
    const std::optional<quint32> count = reader.u32At(4);
    if (!count || *count >= maxPairs)
        return std::nullopt;

    QMap<QString, QString> pairs;
    reader.seek(8);
    for (quint32 i = 0; i < *count; ++i) {
        std::optional<QString> key = reader.string();
        if (!key)
            return std::nullopt;
        std::optional<QString> value = reader.string();
        if (!value)
            return std::nullopt;
        pairs.insert(std::move(*key), std::move(*value));
    }
    return pairs;
}

QByteArray encode(const QMap<QString, QString>& pairs)
{
    QStringList keys = pairs.keys();
    std::sort(keys.begin(), keys.end(), codePointLess);

    QByteArray body;
    appendU32(body, quint32(pairs.size()));
    for (const QString& key : keys) {
        appendString(body, key);
        appendString(body, pairs.value(key));
    }
    QByteArray out;
    out.reserve(body.size() + 4);
    appendU32(out, quint32(body.size()));
    out.append(body);
    return out;
}

} // namespace mendra::ChromiumCustomData
