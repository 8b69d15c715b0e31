#pragma once
#include <QString>

namespace mendra {

// Why a fix went to the clipboard instead of being pasted. It carries no wording: the pill words it.
enum class CopyReason {
    selectionChanged,     // the selection no longer holds the original text
    formattingUnmappable, // the fix cannot be carried into the application's rich text
    clipboardChanged,     // another writer changed the clipboard under the paste
};

QString caseName(CopyReason reason);

} // namespace mendra
