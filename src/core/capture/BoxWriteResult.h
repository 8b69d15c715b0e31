#pragma once

namespace mendra {

// How a clipboard paste over a whole box ended.
enum class BoxWriteResult {
    verified,             // the fix replaced the box's text and reading it back confirmed it
    unverified,           // the paste was made, but reading back did not confirm it
    moved,                // the keyboard focus left the box (before Select All, or during the paste)
    changedMeanwhile,     // the box's text changed since it was read
    selectionChanged,     // the box showed a selection when the write began, or the paste found it changed
    unreadable,           // the box's text, selection or focus was unreadable
    formattingUnmappable, // the box's rich-text delta cannot be carried over to the fix
    clipboardChanged,     // another writer changed the clipboard during the paste
    clipboardNotRestored, // putting the user's clipboard back failed
    notWritten,           // Select All failed or never covered the box, or the paste wrote nothing
    stillSelected,        // neither verified nor unverified, and the text is still selected after the caret restore
    notTaken,             // the paste was pressed and its program has not taken the fix, left on the clipboard
};

} // namespace mendra
