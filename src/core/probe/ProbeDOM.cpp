/*
 * Turns a node's class list, role, role description and identifier into counts, lengths and
 * markers from fixed tables. make fills the numbers and leaves the markers to matched, which looks
 * up lower-cased class names in byLowercase and adds the block-quote marker by role. That lookup
 * is built from markerNames, itself the two marker tables joined. Each table is created on first
 * use and then shared.
 */
#include "probe/ProbeDOM.h"

#include "words/Characters.h"

#include <QSet>

#include <algorithm>

namespace mendra {
namespace {

// A single spelling for the two tables and for matched. As a function-local static it is ready
// whenever another table's initialiser asks for it.
const QString& blockquote()
{
    static const QString name = QStringLiteral("blockquote");
    return name;
}

} // namespace

const QStringList& ProbeDOM::quoteMarkers()
{
    static const QStringList names = {
        QStringLiteral("gmail_quote"),      QStringLiteral("gmail_extra"),
        QStringLiteral("gmail_signature"),  QStringLiteral("moz-cite-prefix"),
        QStringLiteral("moz-signature"),    QStringLiteral("AppleMailSignature"),
        QStringLiteral("Apple-interchange-newline"), QStringLiteral("yahoo_quoted"),
        QStringLiteral("OutlookMessageHeader"), QStringLiteral("divRplyFwdMsg"),
        QStringLiteral("protonmail_quote"), QStringLiteral("AppleOriginalContents"),
        blockquote(),
    };
    return names;
}

const QStringList& ProbeDOM::editorMarkers()
{
    static const QStringList names = {
        QStringLiteral("ql-editor"),   QStringLiteral("ProseMirror"),   QStringLiteral("public-DraftEditor-content"),
        QStringLiteral("notranslate"), QStringLiteral("c-texty_input"), QStringLiteral("editable"),
    };
    return names;
}

const QStringList& ProbeDOM::markerNames()
{
    static const QStringList names = quoteMarkers() + editorMarkers();
    return names;
}

const QHash<QString, QString>& ProbeDOM::byLowercase()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const QString& marker : markerNames())
            m.insert(Characters::lowercased(marker), marker);
        return m;
    }();
    return map;
}

const QStringList& ProbeDOM::quoting()
{
    // Signature and editor markers are left out, since they do not mean quoted text. Spellings
    // must equal those in quoteMarkers, because quoteLike compares them exactly with what matched
    // returned.
    static const QStringList names = {
        QStringLiteral("gmail_quote"),      QStringLiteral("moz-cite-prefix"),       QStringLiteral("yahoo_quoted"),
        QStringLiteral("divRplyFwdMsg"),    QStringLiteral("protonmail_quote"), QStringLiteral("AppleOriginalContents"),
        blockquote(),
    };
    return names;
}

QStringList ProbeDOM::matched(const std::optional<QStringList>& classes, const std::optional<QString>& role,
                              const std::optional<QString>& roleDescription)
{
    QSet<QString> found;
    if (classes) {
        for (const QString& name : *classes) {
            // The whole name must match: "QL-Editor" is recorded as "ql-editor", while
            // "ql-editor-wide" finds nothing.
            const auto hit = byLowercase().constFind(Characters::lowercased(name));
            if (hit != byLowercase().cend())
                found.insert(*hit);
        }
    }
    // An absent role compares unequal, so it needs no check of its own. The role must match in
    // case, the role description need not.
    if (role == QLatin1String("AXBlockquote")
        || (roleDescription && Characters::lowercased(*roleDescription) == blockquote()))
        found.insert(blockquote());
    // A QSet has no fixed order, so sorting makes the same markers give the same list. By bytes,
    // capitals come first: "ProseMirror" stands before "editable".
    QStringList sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return sorted;
}

ProbeDOM ProbeDOM::make(const std::optional<QStringList>& classes, const std::optional<QString>& role,
                        const std::optional<QString>& roleDescription, const AskedIdentifier& identifier)
{
    ProbeDOM dom;
    if (classes) {
        dom.classCount = classes->size();
        // Names are summed without separators: "a" and "bcd" give a count of 2 and a length of 4.
        // An empty list gives 0 and 0, while an absent one leaves both fields absent.
        qint64 length = 0;
        for (const QString& name : *classes)
            length += name.size();
        dom.classLengthUTF16 = length;
    }
    dom.markers = matched(classes, role, roleDescription);
    if (identifier) {
        dom.hasIdentifier = identifier->has_value();
        // An identifier that is present but empty still gets a length, 0.
        if (*identifier)
            dom.identifierLengthUTF16 = (*identifier)->size();
    }
    return dom;
}

} // namespace mendra
