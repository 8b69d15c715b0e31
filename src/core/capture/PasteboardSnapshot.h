#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace mendra {

// Everything the clipboard held: one map per item, in order, from type to bytes.
struct PasteboardSnapshot {
    // How the owner gave one type where the platform tells more than its bytes (X11: the type its data was named
    // as and the size of its units, 8, 16 or 32 bits).
    struct Form {
        QString target;
        QString type;
        int format = 8;

        bool operator==(const Form&) const = default;
    };

    QList<QMap<QString, QByteArray>> items;
    // False when a type an item lists could not be read (its data was promised and never delivered); that
    // type is missing from its map.
    bool complete = true;
    // Per item, where the platform tells it: its types in the order the owner listed them, each in the form it
    // came in, so that a restore gives them back as they were. An item without forms is plain bytes.
    QList<QList<Form>> forms;

    bool operator==(const PasteboardSnapshot&) const = default;
};

} // namespace mendra
