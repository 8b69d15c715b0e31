#pragma once
#include <QString>

class QTextDocument;

namespace mendra::DocumentText {

// A text document's characters as a text box's value: paragraph breaks read as "\n", and every other character
// (no-break spaces too) as it is, so that positions in the value are positions in the document.
QString value(const QTextDocument& doc);

} // namespace mendra::DocumentText
