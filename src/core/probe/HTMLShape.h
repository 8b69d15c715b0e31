#pragma once
#include <QByteArrayView>
#include <QMap>
#include <QSet>
#include <QString>

namespace mendra {

// The census of one HTML document: which known tags and attribute names it uses and how often, and how many
// others. One forward scan over the bytes; no text, attribute value or unknown name is kept.
struct HTMLShape {
    QMap<QString, qint64> tags;       // known tag names (lower case), counted by opening tag
    qint64 otherTags = 0;
    QMap<QString, qint64> attributes; // names as ProbeMarkup::attributeName writes them
    qint64 otherAttributes = 0;

    bool operator==(const HTMLShape&) const = default;

    static HTMLShape of(QByteArrayView html);
    static const QSet<QString>& knownTags();
};

} // namespace mendra
