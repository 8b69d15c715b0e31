#pragma once
#include "capture/PasteboardWriter.h"

#include <QStringList>

namespace mendra::fakes {

// A clipboard in memory behind the plain writer. Writes fail while `writeSucceeds` is off; a write that fails
// leaves the clipboard as it was (cleared, when the caller cleared it). `calls` names every call in order.
class FakePasteboardWriter final : public PasteboardWriter {
public:
    using Item = QMap<QString, QByteArray>;
    static inline const QString plainType = QStringLiteral("public.utf8-plain-text");
    static inline const QString pngType = QStringLiteral("public.png");

    std::optional<QString> currentString() override;
    void clear() override;
    bool write(const QString& text) override;
    void restoreString(const QString& text) override;
    bool writeImage(const QByteArray& png) override;
    PasteboardSnapshot snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;

    QList<Item> items;
    bool writeSucceeds = true;
    bool savable = true; // false: some type it lists cannot be read, so its snapshot is incomplete
    QStringList calls;
};

} // namespace mendra::fakes
