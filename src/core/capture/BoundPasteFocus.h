#pragma once
#include "capture/FocusIdentity.h"
#include "capture/PasteFocus.h"

#include <functional>

namespace mendra {

// A focus pinned to the element identity captured when the selection was read; the reader that builds it
// supplies how to find the focus now, which process the window system has in front (`frontmost`) and how to read
// the element. Whether the element's program is still in front is the window system's answer alone: the waits
// that ask it again and again must not hang on a busy program's accessibility, nor never end for a program that
// is not on the accessibility bus at all.
class BoundPasteFocus final : public PasteFocus {
public:
    BoundPasteFocus(FocusIdentity bound, std::function<std::optional<FocusIdentity>()> current,
                    std::function<std::optional<qint32>()> frontmost,
                    std::function<std::optional<QString>()> readValue,
                    std::function<std::optional<QString>()> readSelectedText);

    bool isSameFocus() override;
    FocusCheck focusCheck() override;
    FocusCheck appCheck() override;
    std::optional<QString> value() override;
    std::optional<QString> axSelectedText() override;
    std::optional<qint32> program() override;

    const FocusIdentity& bound() const { return bound_; }

private:
    FocusIdentity bound_;
    std::function<std::optional<FocusIdentity>()> current_;
    std::function<std::optional<qint32>()> frontmost_;
    std::function<std::optional<QString>()> readValue_;
    std::function<std::optional<QString>()> readSelectedText_;
};

} // namespace mendra
