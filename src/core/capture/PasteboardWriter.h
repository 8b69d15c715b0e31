#pragma once
#include "capture/PasteboardSnapshot.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mendra {

// Plain writes to the general clipboard: what is written stays there, with no transient markers. Held by
// pointer; GUI thread only.
class PasteboardWriter {
public:
    PasteboardWriter() = default;
    virtual ~PasteboardWriter() = default;
    Q_DISABLE_COPY_MOVE(PasteboardWriter)

    // The clipboard's plain text; nothing when it holds none.
    virtual std::optional<QString> currentString() = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
    // Puts `text` on the clipboard as plain text; true when the clipboard took it. Does not clear first.
    virtual bool write(const QString& text) = 0;
    // Empties the clipboard and puts `text` back as its plain text.
    virtual void restoreString(const QString& text) = 0;
    // Puts the PNG image on the clipboard, with its TIFF form when that can be made; true when it took.
    virtual bool writeImage(const QByteArray& png) = 0;

    // The whole clipboard and its return, so that a failed write can give the user back everything they had.
    virtual PasteboardSnapshot snapshot() = 0;
    virtual bool restore(const PasteboardSnapshot& snapshot) = 0;
};

} // namespace mendra
