#pragma once
#include "fix/Clipboard.h"

#include <QByteArray>

#include <functional>

namespace mendra {

class PasteboardWriter;

// Copies that stay on the clipboard: a fix that could not be written, the week's figures as an image. A copy
// that the clipboard does not take puts back everything the user had on it. GUI thread only.
class SystemClipboard final : public Clipboard {
public:
    // The writer must outlive the clipboard.
    explicit SystemClipboard(PasteboardWriter& writer) : writer_(writer) {}

    bool copyPlain(const QString& text) override;
    bool copyImage(const QByteArray& png);

private:
    bool copy(const std::function<bool()>& write);

    PasteboardWriter& writer_;
};

} // namespace mendra
