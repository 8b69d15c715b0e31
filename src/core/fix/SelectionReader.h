#pragma once
#include "fix/AppIdentity.h"
#include "fix/SelectionReadError.h"
#include "fix/SelectionSnapshot.h"
#include "support/Result.h"

#include <QCoroTask>

#include <optional>

namespace mendra {

// A snapshot, nothing to fix (nullopt), or the reason the read failed.
using SelectionRead = Result<std::optional<SelectionSnapshot>, SelectionReadFailure>;

// Reads the user's selection. Held by pointer; used on the GUI thread only.
class SelectionReader {
public:
    SelectionReader() = default;
    virtual ~SelectionReader() = default;
    Q_DISABLE_COPY_MOVE(SelectionReader)

    // The selection of the application in front.
    virtual QCoro::Task<SelectionRead> readSelection() = 0;
    // The selection of `app`, the application the caller found in front. By default this ignores `app` and
    // reads the front application's selection; readers that route by application override it.
    virtual QCoro::Task<SelectionRead> readSelection(AppIdentity app);
};

} // namespace mendra
