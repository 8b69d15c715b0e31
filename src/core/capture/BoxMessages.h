#pragma once
#include <QString>

namespace mendra::BoxMessages {

// The pill's sentences for the whole-box route.
const QString& clipboardNotSaveable();
const QString& stillSelected();
const QString& movedField();

} // namespace mendra::BoxMessages
