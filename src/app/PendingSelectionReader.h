#pragma once
#include "fix/SelectionReader.h"

namespace mendra {

// The live selection reader's place until it exists: every read fails and says why, so a fix ends with
// "Couldn't read the selection" instead of pretending that nothing was selected.
class PendingSelectionReader final : public SelectionReader {
public:
    using SelectionReader::readSelection;
    QCoro::Task<SelectionRead> readSelection() override
    {
        co_return SelectionRead::failure(SelectionReadFailure::other(QStringLiteral("no live reader")));
    }
};

} // namespace mendra
