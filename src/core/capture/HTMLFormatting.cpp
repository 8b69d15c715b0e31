#include "capture/HTMLFormatting.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <climits>
#include <memory>
#include <optional>

namespace mendra::HTMLFormatting {
namespace {

// Elements a browser wraps plain text in: runs, paragraphs and lines. A plain paste brings lines back.
const QSet<QByteArray>& neutralElements()
{
    static const QSet<QByteArray> names{"html", "body", "span", "div", "p", "br", "wbr", "font", "meta"};
    return names;
}

// Elements whose content is no text of the copy.
const QSet<QByteArray>& skippedElements()
{
    static const QSet<QByteArray> names{"head", "style", "script", "title", "template", "noscript"};
    return names;
}

// The properties that make a run look different from the rest of the copy.
const QSet<QString>& lookProperties()
{
    static const QSet<QString> names{QStringLiteral("color"), QStringLiteral("background-color"),
                                     QStringLiteral("font-family"), QStringLiteral("font-size")};
    return names;
}

using Look = QMap<QString, QString>;

QString text(const xmlChar* value)
{
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
}

QByteArray name(const xmlNode* node)
{
    return QByteArray(reinterpret_cast<const char*>(node->name)).toLower();
}

QString attribute(const xmlNode* node, const xmlAttr* attr)
{
    xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
    const QString out = text(value);
    xmlFree(value);
    return out;
}

// One value as compared: lower case, spaces collapsed, without "!important".
QString normalised(QString value)
{
    value = value.simplified().toLower();
    if (value.endsWith(QLatin1String("!important")))
        value = value.chopped(10).trimmed();
    return value;
}

// The declarations of a style attribute: split at semicolons outside quotes and brackets (a font list or a
// data address holds both), each at its first colon.
QList<std::pair<QString, QString>> declarations(const QString& style)
{
    QList<std::pair<QString, QString>> out;
    const auto add = [&out](QStringView declaration) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return;
        out.append({declaration.first(colon).trimmed().toString().toLower(),
                    normalised(declaration.sliced(colon + 1).toString())});
    };
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < style.size(); ++i) {
        const QChar c = style[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            add(QStringView(style).sliced(start, i - start));
            start = i + 1;
        }
    }
    add(QStringView(style).sliced(start));
    return out;
}

// A declaration that marks text as formatted whatever the rest of the copy looks like.
bool marks(const QString& property, const QString& value)
{
    if (property == QLatin1String("font-weight")) {
        bool numeric = false;
        const int weight = value.toInt(&numeric);
        return numeric ? weight >= 600 : value == QLatin1String("bold") || value == QLatin1String("bolder");
    }
    if (property == QLatin1String("font-style"))
        return value == QLatin1String("italic") || value.startsWith(QLatin1String("oblique"));
    if (property == QLatin1String("text-decoration") || property == QLatin1String("text-decoration-line"))
        return value.contains(QLatin1String("underline")) || value.contains(QLatin1String("line-through"))
            || value.contains(QLatin1String("overline"));
    if (property == QLatin1String("vertical-align"))
        return value == QLatin1String("sub") || value == QLatin1String("super");
    return false;
}

// An element that makes its content something else than plain text of the box.
bool formatsByItself(const xmlNode* node, const QByteArray& element, Look& look)
{
    if (!neutralElements().contains(element))
        return true;
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        const QString key = text(attr->name).toLower();
        // A chip: a mention or tag the box keeps whole, which its text alone does not bring back.
        if (key.contains(QLatin1String("mention")))
            return true;
        const QString value = attribute(node, attr);
        if (key == QLatin1String("contenteditable") && normalised(value) == QLatin1String("false"))
            return true;
        if (key == QLatin1String("class") && value.contains(QLatin1String("mention"), Qt::CaseInsensitive))
            return true;
        if (key == QLatin1String("style")) {
            for (const auto& [property, declared] : declarations(value)) {
                if (marks(property, declared))
                    return true;
                if (lookProperties().contains(property))
                    look.insert(property, declared);
            }
        } else if (element == "font") {
            static const QMap<QString, QString> fontLook{{QStringLiteral("face"), QStringLiteral("font-family")},
                                                         {QStringLiteral("color"), QStringLiteral("color")},
                                                         {QStringLiteral("size"), QStringLiteral("font-size")}};
            if (const auto property = fontLook.constFind(key); property != fontLook.cend())
                look.insert(*property, normalised(value));
        }
    }
    return false;
}

struct FreeDoc {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct FreeContext {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

} // namespace

bool carriesFormatting(QByteArrayView html)
{
    if (html.trimmed().isEmpty())
        return false;
    if (html.size() > INT_MAX)
        return true;
    static const bool ready = (xmlInitParser(), true);
    Q_UNUSED(ready);
    const std::unique_ptr<htmlParserCtxt, FreeContext> context(htmlNewParserCtxt());
    if (!context)
        return true;
    // No limit on depth or size: a parser that stopped short would leave the rest of the copy unseen.
    const std::unique_ptr<xmlDoc, FreeDoc> doc(
        htmlCtxtReadMemory(context.get(), html.data(), int(html.size()), nullptr, "UTF-8",
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                               | XML_PARSE_HUGE));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || context->disableSAX)
        return true;

    // Depth first, without recursion: a copy may nest as deep as its page.
    struct Visit {
        const xmlNode* node;
        Look look;
    };
    QList<Visit> pending{{root, {}}};
    std::optional<Look> firstRun;
    while (!pending.isEmpty()) {
        Visit visit = pending.takeLast();
        const xmlNode* node = visit.node;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (text(node->content).trimmed().isEmpty())
                continue;
            if (!firstRun)
                firstRun = visit.look;
            else if (visit.look != *firstRun)
                return true;
            continue;
        }
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const QByteArray element = name(node);
        if (skippedElements().contains(element))
            continue;
        if (formatsByItself(node, element, visit.look))
            return true;
        QList<const xmlNode*> children;
        for (const xmlNode* child = node->children; child; child = child->next)
            children.append(child);
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append({*child, visit.look});
    }
    return false;
}

} // namespace mendra::HTMLFormatting
