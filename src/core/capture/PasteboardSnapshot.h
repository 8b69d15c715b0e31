#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace mendra {

// Everything the clipboard held: one map per item, in order, from type to bytes.
struct PasteboardSnapshot {
    QList<QMap<QString, QByteArray>> items;
    // False when a type an item lists could not be read (its data was promised and never delivered); that
    // type is missing from its map.
    bool complete = true;

    bool operator==(const PasteboardSnapshot&) const = default;
};

} // namespace mendra
