#pragma once
#include "fix/ElementKey.h"
#include "fix/TextSpan.h"

#include <QString>

#include <optional>

namespace mendra {

// The text box the pipeline writes into: an accessible text box of another application, or a text view of
// this one. Held by pointer and compared by identity; used on the GUI thread only.
class TextTarget {
public:
    TextTarget();
    virtual ~TextTarget() = default;
    Q_DISABLE_COPY_MOVE(TextTarget)

    virtual std::optional<QString> selectedText() = 0;
    virtual std::optional<TextSpan> selectedRange() = 0;
    // Whether the selected text can be replaced in place.
    virtual bool isSelectedTextSettable() = 0;
    // True when the box accepted the new text (which says nothing about what it now holds).
    virtual bool setSelectedText(const QString& text) = 0;
    virtual bool setSelectedRange(TextSpan span) = 0;
    virtual std::optional<QString> string(TextSpan span) = 0;
    virtual std::optional<QString> currentValue() = 0;
    // The fix is about to be written into this box, after the checks of the focus: a box whose every read costs
    // a round trip to its application may have the reads the write needs made with those checks. By default
    // nothing.
    virtual void willWrite() {}

    // Two targets over the same box give equal keys. By default the key is this object's own identity, which
    // no later object shares even when it reuses this one's address.
    virtual ElementKey elementKey() const;

private:
    struct Identity {
        quint64 serial;
        bool operator==(const Identity&) const = default;
        friend size_t qHash(const Identity& id, size_t seed = 0) { return ::qHash(id.serial, seed); }
    };
    const quint64 serial_;
};

} // namespace mendra
