#pragma once
#include "capture/PasteboardWriter.h"

namespace mendra::fakes {

// A real writer, except that the clipboard never takes a write: reads, clears, snapshots and restores pass through.
class RefusingPasteboardWriter final : public PasteboardWriter {
public:
    explicit RefusingPasteboardWriter(PasteboardWriter& real) : real_(real) {}
    std::optional<QString> currentString() override { return real_.currentString(); }
    void clear() override { real_.clear(); }
    bool write(const QString&) override { return false; }
    void restoreString(const QString& text) override { real_.restoreString(text); }
    bool writeImage(const QByteArray&) override { return false; }
    PasteboardSnapshot snapshot() override { return real_.snapshot(); }
    bool restore(const PasteboardSnapshot& snapshot) override { return real_.restore(snapshot); }

private:
    PasteboardWriter& real_;
};

} // namespace mendra::fakes
