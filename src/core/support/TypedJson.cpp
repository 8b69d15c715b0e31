/*
 * Turns JSON text into nested QVariants with a recursive-descent parser over a byte range, and
 * writes such values back as indented text. parse() runs one Parser over the whole text: its value
 * methods start at the shared cursor, move it past what they accept and return nothing on a syntax
 * error, which their callers pass up, so a bad document gives no partial result. write() recurses
 * by type and marks whole doubles with a decimal point, so that parse() reads them as doubles
 * again.
 */
#include "support/TypedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <cstdlib>

namespace mendra::TypedJson {

namespace {

// Bounds the recursion on the call stack. The outermost value has depth 0, so a number inside 64
// nested arrays still parses, and one inside 65 fails the whole document.
constexpr int kMaxDepth = 64;

class Parser {
public:
    // Only pointers into `text` are kept, so the bytes must outlive the parser.
    explicit Parser(const QByteArray& text) : s_(text.constData()), end_(text.constData() + text.size()) {}

    std::optional<QVariant> document()
    {
        skipSpace();
        auto v = value(0);
        skipSpace();
        // Text left after the value, such as the 2 in "1 2", fails the document.
        if (!v || s_ != end_)
            return std::nullopt;
        return v;
    }

private:
    const char* s_;
    const char* end_;

    void skipSpace()
    {
        while (s_ != end_ && (*s_ == ' ' || *s_ == '\t' || *s_ == '\n' || *s_ == '\r'))
            ++s_;
    }
    bool literal(const char* word)
    {
        // Matching on a copy leaves the cursor alone on a mismatch. What follows the word is not
        // checked here: in "truex" the caller meets the x and rejects it.
        const char* p = s_;
        for (; *word; ++word, ++p)
            if (p == end_ || *p != *word)
                return false;
        s_ = p;
        return true;
    }

    // An invalid QVariant stands for null.
    std::optional<QVariant> value(int depth)
    {
        if (s_ == end_ || depth > kMaxDepth)
            return std::nullopt;
        switch (*s_) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': {
            auto str = string();
            if (!str)
                return std::nullopt;
            return QVariant(*str);
        }
        case 't': return literal("true") ? std::optional<QVariant>(true) : std::nullopt;
        case 'f': return literal("false") ? std::optional<QVariant>(false) : std::nullopt;
        case 'n': return literal("null") ? std::optional<QVariant>(QVariant()) : std::nullopt;
        default: return number();
        }
    }

    std::optional<QVariant> object(int depth)
    {
        ++s_; // {
        QVariantMap map;
        skipSpace();
        if (s_ != end_ && *s_ == '}') {
            ++s_;
            return QVariant(map);
        }
        while (true) {
            skipSpace();
            if (s_ == end_ || *s_ != '"')
                return std::nullopt;
            auto key = string();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (s_ == end_ || *s_ != ':')
                return std::nullopt;
            ++s_;
            skipSpace();
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            // A null member is skipped, so a repeated key keeps its last value that is not null.
            if (v->isValid())
                map.insert(*key, *v);
            skipSpace();
            if (s_ == end_)
                return std::nullopt;
            // The next round insists on a quote, so a comma before the closing brace is an error.
            if (*s_ == ',') {
                ++s_;
                continue;
            }
            if (*s_ == '}') {
                ++s_;
                return QVariant(map);
            }
            return std::nullopt;
        }
    }

    std::optional<QVariant> array(int depth)
    {
        ++s_; // [
        QVariantList list;
        skipSpace();
        if (s_ != end_ && *s_ == ']') {
            ++s_;
            return QVariant(list);
        }
        while (true) {
            skipSpace();
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            // Dropping a null moves later elements down: [1,null,2] becomes a list of two.
            if (v->isValid())
                list.append(*v);
            skipSpace();
            if (s_ == end_)
                return std::nullopt;
            if (*s_ == ',') {
                ++s_;
                continue;
            }
            if (*s_ == ']') {
                ++s_;
                return QVariant(list);
            }
            return std::nullopt;
        }
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits as one UTF-16 unit, moving the cursor only when all four are valid;
    // 00e9 gives 233.
    std::optional<char16_t> hex4()
    {
        if (end_ - s_ < 4)
            return std::nullopt;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(s_[i]);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + d;
        }
        s_ += 4;
        return char16_t(v);
    }

    std::optional<QString> string()
    {
        ++s_; // opening quote
        // Plain bytes gather here and are decoded together, since decoding byte by byte would
        // break multi-byte UTF-8 characters.
        QByteArray utf8;
        QString out;
        auto flush = [&] {
            if (!utf8.isEmpty()) {
                out += QString::fromUtf8(utf8);
                utf8.clear();
            }
        };
        while (s_ != end_) {
            const char c = *s_++;
            if (c == '"') {
                flush();
                return out;
            }
            // A raw control character must be escaped in JSON. Without the cast, UTF-8 bytes from
            // 0x80 up would be negative where char is signed, and be refused too.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (s_ == end_)
                return std::nullopt;
            const char e = *s_++;
            switch (e) {
            case '"': utf8 += '"'; break;
            case '\\': utf8 += '\\'; break;
            case '/': utf8 += '/'; break;
            case 'b': utf8 += '\b'; break;
            case 'f': utf8 += '\f'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'u': {
                auto unit = hex4();
                if (!unit)
                    return std::nullopt;
                // The bytes before the escape must reach `out` first, or the characters would
                // change order.
                flush();
                out += QChar(*unit); // surrogate halves pair up in the UTF-16 string
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<QVariant> number()
    {
        const char* start = s_;
        bool isDouble = false;
        if (s_ != end_ && *s_ == '-')
            ++s_;
        if (s_ == end_ || !(*s_ >= '0' && *s_ <= '9'))
            return std::nullopt;
        // A leading zero stands alone: "012" stops after the 0, and the caller rejects the
        // remaining 12.
        if (*s_ == '0')
            ++s_;
        else
            while (s_ != end_ && *s_ >= '0' && *s_ <= '9')
                ++s_;
        if (s_ != end_ && *s_ == '.') {
            isDouble = true;
            ++s_;
            if (s_ == end_ || !(*s_ >= '0' && *s_ <= '9'))
                return std::nullopt;
            while (s_ != end_ && *s_ >= '0' && *s_ <= '9')
                ++s_;
        }
        if (s_ != end_ && (*s_ == 'e' || *s_ == 'E')) {
            isDouble = true;
            ++s_;
            if (s_ != end_ && (*s_ == '+' || *s_ == '-'))
                ++s_;
            if (s_ == end_ || !(*s_ >= '0' && *s_ <= '9'))
                return std::nullopt;
            while (s_ != end_ && *s_ >= '0' && *s_ <= '9')
                ++s_;
        }
        const QByteArray text(start, s_ - start);
        bool ok = false;
        if (!isDouble) {
            const qlonglong n = text.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        // Also reached by integers too large for 64 bits: 9223372036854775808 becomes a double,
        // losing its integer type but not failing. A number beyond the range of double fails.
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return QVariant(d);
    }
};

// QJsonDocument takes only an array or object at the top, so the string is escaped inside a
// one-element array and the brackets are cut off: ["a"] is 5 bytes, of which the middle 3 are
// kept.
QByteArray jsonString(const QString& s)
{
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

std::optional<QVariant> parse(const QByteArray& text)
{
    return Parser(text).document();
}

QByteArray write(const QVariant& v, int indent)
{
    // `indent` counts levels of two spaces. The opening bracket gets no padding because the caller
    // has already written the start of that line; only the elements and the closing bracket are
    // padded.
    const QByteArray pad(indent * 2, ' ');
    const QByteArray innerPad((indent + 1) * 2, ' ');
    QByteArray out;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double: {
        // 17 significant digits are enough to read the same double back. 2.0 prints as "2" and
        // gets ".0", while 1e+20 already shows by its exponent that it is a double.
        QByteArray d = QByteArray::number(v.toDouble(), 'g', 17);
        if (!d.contains('.') && !d.contains('e') && !d.contains('E'))
            d += ".0";
        return d;
    }
    case QMetaType::QString:
        return jsonString(v.toString());
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        if (list.isEmpty())
            return "[]";
        out += "[\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            out += innerPad + write(list[i], indent + 1);
            out += i + 1 < list.size() ? ",\n" : "\n";
        }
        return out + pad + "]";
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        if (map.isEmpty())
            return "{}";
        out += "{\n";
        qsizetype i = 0;
        // QVariantMap iterates in key order, so equal maps give the same text.
        for (auto it = map.begin(); it != map.end(); ++it, ++i) {
            out += innerPad + jsonString(it.key()) + ": " + write(it.value(), indent + 1);
            out += i + 1 < map.size() ? ",\n" : "\n";
        }
        return out + pad + "}";
    }
    // An invalid value ends here too; parse() drops the resulting null from lists and maps.
    default:
        return "null";
    }
}

} // namespace mendra::TypedJson
