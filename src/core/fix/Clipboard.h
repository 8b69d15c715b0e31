#pragma once
#include <QString>

namespace mendra {

// The general clipboard, for a fix that is copied instead of written. Held by pointer; GUI thread only.
class Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard() = default;
    Q_DISABLE_COPY_MOVE(Clipboard)

    enum class Copy {
        copied,     // the text is on the clipboard
        failed,     // the clipboard did not take it; what it held is back
        notSavable, // what the clipboard holds could not be saved whole, so nothing was written over it
    };
    // Puts `text` on the clipboard as plain text, over nothing that could not be saved.
    virtual Copy copyPlain(const QString& text) = 0;
};

} // namespace mendra
