#pragma once
#include "fix/Clipboard.h"

#include <QByteArray>

#include <functional>

namespace mendra {

class PasteboardWriter;

// Copies that stay on the clipboard: a fix that could not be written, the week's figures as an image. A copy
// that the clipboard does not take puts back everything the user had on it. A fix is never copied over a
// clipboard that could not be saved whole: the user asked for no copy, and would lose what they had. GUI thread
// only.
class SystemClipboard final : public Clipboard {
public:
    // The writer must outlive the clipboard.
    explicit SystemClipboard(PasteboardWriter& writer) : writer_(writer) {}

    Copy copyPlain(const QString& text) override;
    // Asked for by the user: it goes over whatever the clipboard holds.
    bool copyImage(const QByteArray& png);

private:
    Copy copy(const std::function<bool()>& write, bool overUnsaved);

    PasteboardWriter& writer_;
};

} // namespace mendra
