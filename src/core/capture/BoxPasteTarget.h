#pragma once
#include "capture/BoxWriteResult.h"

#include <QCoroTask>
#include <QStringList>

namespace mendra {

// The clipboard-paste write route over a whole box. Held by pointer; used on the GUI thread only.
class BoxPasteTarget {
public:
    BoxPasteTarget() = default;
    virtual ~BoxPasteTarget() = default;
    Q_DISABLE_COPY_MOVE(BoxPasteTarget)

    // Texts of the box that the fix must leave exactly as they are; read before the request.
    virtual QStringList protectedLiterals() const = 0;
    // Pastes `fixed` over the whole box that held `original`. Never fails other than through its result.
    virtual QCoro::Task<BoxWriteResult> replace(QString original, QString fixed) = 0;
};

} // namespace mendra
