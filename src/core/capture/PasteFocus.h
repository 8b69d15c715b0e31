#pragma once
#include "capture/FocusCheck.h"
#include "support/CancelToken.h"

#include <QString>

#include <optional>

namespace mendra {

// The element a clipboard route works on. Held by pointer; GUI thread only.
class PasteFocus {
public:
    PasteFocus() = default;
    virtual ~PasteFocus() = default;
    Q_DISABLE_COPY_MOVE(PasteFocus)

    // The element still has the keyboard focus.
    virtual bool isSameFocus() = 0;
    // By default `same` when isSameFocus(), else `moved`.
    virtual FocusCheck focusCheck();
    // Whether the element's application still has the keyboard focus, in whichever of its elements: `moved`
    // when another application has it (or the element's has gone), `failed` when it cannot be told. By default
    // the element's own check.
    virtual FocusCheck appCheck() { return focusCheck(); }
    // The element's whole text, when it can be read.
    virtual std::optional<QString> value() = 0;
    // The element's selected text, when it can be read.
    virtual std::optional<QString> axSelectedText() = 0;
    // The process of the element's program, where it is known: only its takes of a fix on the clipboard are its
    // paste. By default none (every take counts).
    virtual std::optional<qint32> program() { return std::nullopt; }
    // A token cancelled when the element's application next reports text put into it, where the platform tells
    // that; by default never (a poll finds the change). Asking may start the listening, so a route asks early.
    virtual CancelToken nextInsertion() { return {}; }
};

} // namespace mendra
