/*
 * Keeps the clipboard as a list of items, each a map from type to bytes, and notes every call by
 * name before acting on it. A successful write adds an item, while the two restores replace the
 * whole list.
 */
#include "fakes/FakePasteboardWriter.h"

namespace mendra::fakes {

std::optional<QString> FakePasteboardWriter::currentString()
{
    calls.append(QStringLiteral("currentString"));
    for (const Item& item : std::as_const(items))
        if (item.contains(plainType))
            return QString::fromUtf8(item.value(plainType));
    return std::nullopt;
}

void FakePasteboardWriter::clear()
{
    calls.append(QStringLiteral("clear"));
    items.clear();
}

bool FakePasteboardWriter::write(const QString& text)
{
    calls.append(QStringLiteral("write"));
    // Without a clear in between, writing "a" then "b" leaves two items, and currentString gives
    // "a".
    if (writeSucceeds)
        items.append({{plainType, text.toUtf8()}});
    return writeSucceeds;
}

void FakePasteboardWriter::restoreString(const QString& text)
{
    calls.append(QStringLiteral("restoreString"));
    items = {{{plainType, text.toUtf8()}}};
}

bool FakePasteboardWriter::writeImage(const QByteArray& png)
{
    calls.append(QStringLiteral("writeImage"));
    if (writeSucceeds)
        items.append({{pngType, png}});
    return writeSucceeds;
}

PasteboardSnapshot FakePasteboardWriter::snapshot()
{
    calls.append(QStringLiteral("snapshot"));
    return {items, savable};
}

bool FakePasteboardWriter::restore(const PasteboardSnapshot& snapshot)
{
    calls.append(QStringLiteral("restore"));
    // Succeeds even while writeSucceeds is off or the snapshot is marked incomplete.
    items = snapshot.items;
    return true;
}

} // namespace mendra::fakes
