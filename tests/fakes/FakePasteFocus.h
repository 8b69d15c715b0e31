#pragma once
#include "capture/PasteFocus.h"

#include <functional>

namespace mendra::fakes {

// A focus whose checks answer `check` (or `script` with the check's number, from 1), with a fixed text.
class FakePasteFocus final : public PasteFocus {
public:
    bool isSameFocus() override { return focusCheck() == FocusCheck::same; }
    FocusCheck focusCheck() override
    {
        ++checks;
        return script ? script(checks) : check;
    }
    std::optional<QString> value() override { return text; }
    std::optional<QString> axSelectedText() override { return selectedText; }

    FocusCheck check = FocusCheck::same;
    std::function<FocusCheck(int)> script;
    int checks = 0;
    std::optional<QString> text;
    std::optional<QString> selectedText;
};

} // namespace mendra::fakes
