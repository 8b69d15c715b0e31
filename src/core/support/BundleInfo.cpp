/*
 * Turns an XML property list into a QVariantMap. read loads a file and hands its bytes to parse,
 * which steps through the plist element to its one dictionary and lets Parser::value descend
 * recursively. All levels share one stream reader, so a successful value call has to leave it on
 * the end tag of its own element, where the caller's search for the next sibling goes on. The
 * first failure ends the descent, and its sentence becomes the result's error.
 */
#include "support/BundleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVariantList>
#include <QXmlStreamReader>

namespace mendra::BundleInfo {

namespace {

struct Parser {
    QXmlStreamReader xml;
    QString error;

    // Returns false so that a caller can fail and return in one step; the first reason is kept.
    bool fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    // Reads the element the reader stands on (a start element) into `out`.
    bool value(QVariant& out)
    {
        const auto name = xml.name();
        if (name == u"dict") {
            QVariantMap map;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"key")
                    return fail(QStringLiteral("expected <key> in <dict> at line %1").arg(xml.lineNumber()));
                const QString key = xml.readElementText();
                if (xml.hasError())
                    return fail(xml.errorString());
                if (!xml.readNextStartElement())
                    return fail(QStringLiteral("key \"%1\" has no value").arg(key));
                QVariant v;
                if (!value(v))
                    return false;
                map.insert(key, v);
            }
            out = map;
            // The loop ends at the closing tag but also on broken XML, and only the reader's error
            // tells the two apart.
            return !xml.hasError() || fail(xml.errorString());
        }
        if (name == u"array") {
            QVariantList list;
            while (xml.readNextStartElement()) {
                QVariant v;
                if (!value(v))
                    return false;
                list.append(v);
            }
            out = list;
            return !xml.hasError() || fail(xml.errorString());
        }
        if (name == u"true" || name == u"false") {
            out = (name == u"true");
            // Moves on to the end tag: left on the start tag, the enclosing loop would take this
            // element's end for its own and stop early.
            xml.skipCurrentElement();
            return true;
        }
        const QString text = xml.readElementText();
        if (xml.hasError())
            return fail(xml.errorString());
        if (name == u"string" || name == u"date") {
            out = text;
            return true;
        }
        if (name == u"integer") {
            bool ok = false;
            // Blanks around the number are allowed: " 42 " gives 42, while "4.5", an empty text or
            // a number beyond 64 bits fails.
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("bad <integer> \"%1\"").arg(text));
            out = n;
            return true;
        }
        if (name == u"real") {
            bool ok = false;
            const double d = text.trimmed().toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("bad <real> \"%1\"").arg(text));
            out = d;
            return true;
        }
        if (name == u"data") {
            // Characters outside the base64 alphabet are skipped, so line breaks and indentation
            // do no harm.
            out = QByteArray::fromBase64(text.toLatin1());
            return true;
        }
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }
};

} // namespace

Result<QVariantMap, QString> parse(const QByteArray& data)
{
    Parser p;
    p.xml.addData(data);
    if (!p.xml.readNextStartElement() || p.xml.name() != u"plist")
        return Result<QVariantMap, QString>::failure(
            p.xml.hasError() ? p.xml.errorString() : QStringLiteral("not a property list"));
    if (!p.xml.readNextStartElement() || p.xml.name() != u"dict")
        return Result<QVariantMap, QString>::failure(QStringLiteral("the property list holds no dictionary"));
    QVariant top;
    if (!p.value(top))
        return Result<QVariantMap, QString>::failure(p.error);
    // Nothing but the closing </plist> may follow.
    if (p.xml.readNextStartElement())
        return Result<QVariantMap, QString>::failure(QStringLiteral("more than one top-level value"));
    // The reader parses only as far as it is asked, so reading to the end is what brings out
    // broken XML after the dictionary.
    while (!p.xml.atEnd())
        p.xml.readNext();
    if (p.xml.hasError())
        return Result<QVariantMap, QString>::failure(p.xml.errorString());
    return top.toMap();
}

Result<QVariantMap, QString> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QVariantMap, QString>::failure(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

QString defaultPath()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.filePath(QStringLiteral("Info.plist"));
}

} // namespace mendra::BundleInfo
