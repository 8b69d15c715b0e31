#pragma once
#include "fix/Clipboard.h"

#include <QStringList>

namespace mendra::fakes {

// Keeps every text copied; fails every copy when `fails` is set.
class RecordingClipboard final : public Clipboard {
public:
    bool copyPlain(const QString& text) override
    {
        if (fails)
            return false;
        copies.append(text);
        return true;
    }

    QStringList copies;
    bool fails = false;
};

} // namespace mendra::fakes
