#pragma once
#include <QString>

namespace mendra {

// The general clipboard, for a fix that is copied instead of written. Held by pointer; GUI thread only.
class Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard() = default;
    Q_DISABLE_COPY_MOVE(Clipboard)

    // Puts `text` on the clipboard as plain text; true on success.
    virtual bool copyPlain(const QString& text) = 0;
};

} // namespace mendra
