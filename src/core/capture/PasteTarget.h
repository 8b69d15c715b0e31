#pragma once
#include "capture/PasteWriteResult.h"

#include <QCoroTask>
#include <QStringList>

namespace mendra {

// The clipboard-paste write route over a selection. Held by pointer; used on the GUI thread only.
class PasteTarget {
public:
    PasteTarget() = default;
    virtual ~PasteTarget() = default;
    Q_DISABLE_COPY_MOVE(PasteTarget)

    // Pieces of the selection that the fix must leave exactly as they are; read before the request.
    virtual QStringList protectedLiterals() const = 0;
    // Pastes `fixed` over the selection that held `original`. Never fails other than through its result.
    virtual QCoro::Task<PasteWriteResult> replace(QString original, QString fixed) = 0;
    // Called while the request for the fix is out: readies what the paste will need, so that it costs the
    // user's wait nothing.
    virtual void prepare() {}
};

} // namespace mendra
