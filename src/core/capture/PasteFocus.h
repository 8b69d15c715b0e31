#pragma once
#include "capture/FocusCheck.h"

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
    // The element's whole text, when it can be read.
    virtual std::optional<QString> value() = 0;
    // The element's selected text, when it can be read.
    virtual std::optional<QString> axSelectedText() = 0;
};

} // namespace mendra
