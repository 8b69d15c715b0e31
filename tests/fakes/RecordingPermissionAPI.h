#pragma once
#include "setup/PermissionAPI.h"

#include <QStringList>

namespace mendra::fakes {

// Records the calls in order: "prompt", "openPane".
class RecordingPermissionAPI final : public PermissionAPI {
public:
    void prompt() override { calls.append(QStringLiteral("prompt")); }
    void openPane() override { calls.append(QStringLiteral("openPane")); }

    QStringList calls;
};

} // namespace mendra::fakes
