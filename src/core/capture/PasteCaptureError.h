#pragma once
#include <QString>

namespace mendra {

// Why a copy capture or a clipboard snapshot failed.
enum class PasteCaptureError {
    clipboardChanged,   // another writer moved the change count
    restoreFailed,      // the user's clipboard could not be written back
    incompleteSnapshot, // the clipboard holds data that is only promised
    focusMoved,         // the focus moved before Copy
    copyNotPosted,      // the Copy stroke could not be posted
    focusUnreadable,    // the focus could not be checked
};

QString caseName(PasteCaptureError error);

} // namespace mendra
