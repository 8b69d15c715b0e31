#pragma once
#include "fix/Clipboard.h"

#include <QStringList>

#include <optional>

namespace mendra::fakes {

// Keeps every text copied; answers every copy with `refusal` when it is set.
class RecordingClipboard final : public Clipboard {
public:
    Copy copyPlain(const QString& text) override
    {
        if (refusal)
            return *refusal;
        copies.append(text);
        return Copy::copied;
    }

    QStringList copies;
    std::optional<Copy> refusal;
};

} // namespace mendra::fakes
