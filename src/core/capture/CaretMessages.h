#pragma once
#include <QString>

namespace mendra::CaretMessages {

// The pill's sentences for a whole box read through its text interface.
const QString& tooLong();
const QString& cannotRead();
const QString& cannotReadAtWrite();
const QString& formatted();

} // namespace mendra::CaretMessages
