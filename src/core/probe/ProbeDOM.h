#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// The DOM facts of one accessibility node, without a class name or an identifier of its own: counts, lengths and
// the known markers it carries (quoted mail, signatures, rich-text editors).
struct ProbeDOM {
    std::optional<qint64> classCount;       // absent when the node has no class list
    std::optional<qint64> classLengthUTF16; // the sum of the class names' lengths; absent with the list
    QStringList markers;                    // known markers, sorted by their UTF-8 bytes, each once
    std::optional<bool> hasIdentifier;      // absent when the identifier was not asked for
    std::optional<qint64> identifierLengthUTF16; // present only when hasIdentifier is true

    bool operator==(const ProbeDOM&) const = default;

    // The identifier as asked: absent when it was not asked for, an absent inner value when the node has none.
    using AskedIdentifier = std::optional<std::optional<QString>>;
    static ProbeDOM make(const std::optional<QStringList>& classes, const std::optional<QString>& role,
                         const std::optional<QString>& roleDescription, const AskedIdentifier& identifier);

    // The markers `classes` carry (matched whole and without regard to case, written as the tables spell them),
    // and "blockquote" for a block-quote role or role description; sorted, each once.
    static QStringList matched(const std::optional<QStringList>& classes, const std::optional<QString>& role,
                               const std::optional<QString>& roleDescription);

    static const QStringList& quoteMarkers();
    static const QStringList& editorMarkers();
    // The quote markers, then the editor markers.
    static const QStringList& markerNames();
    // Each marker lower-cased, to the marker as spelled.
    static const QHash<QString, QString>& byLowercase();
    // The markers that mean a quoted block.
    static const QStringList& quoting();
};

} // namespace mendra
