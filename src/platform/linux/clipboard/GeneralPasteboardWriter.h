#pragma once
#include "capture/PasteboardWriter.h"

namespace mendra {

class X11Clipboard;

// Plain writes to the desktop's clipboard: text under the text targets, an image as PNG (and TIFF when this
// system can make it), with no transient markers. GUI thread only.
class GeneralPasteboardWriter final : public PasteboardWriter {
public:
    // The clipboard must outlive the writer.
    explicit GeneralPasteboardWriter(X11Clipboard& clipboard) : clipboard_(clipboard) {}

    std::optional<QString> currentString() override;
    void clear() override;
    bool write(const QString& text) override;
    void restoreString(const QString& text) override;
    bool writeImage(const QByteArray& png) override;
    PasteboardSnapshot snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;

private:
    X11Clipboard& clipboard_;
};

} // namespace mendra
