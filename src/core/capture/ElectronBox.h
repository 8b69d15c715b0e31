#pragma once
#include "capture/PasteTiming.h"
#include "fix/SelectionReader.h"
#include "fix/TextSpan.h"
#include "support/Logger.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

class BoxField;
class KeyStroker;
class PasteboardStore;
class Sleeper;

// Fixing the whole box of an application read through the clipboard, when only a caret is set: Select All,
// Copy with the user's clipboard saved and put back, a check of the copy against the box's value, and the
// caret put back where it was.
namespace ElectronBox {

// The largest box handled, in UTF-16 code units: by count, by value and by copied text.
inline constexpr qint64 limit = 4000;

// Where putting the caret back left the box.
enum class CaretBack {
    restored,      // the caret is where it was
    elsewhere,     // nothing is selected, but the caret is somewhere else
    stillSelected, // text is still selected, or the selection cannot be read
};

// True when the box looks secret, nothing when its labels cannot be read.
std::optional<bool> sensitivity(BoxField& field);

// Reads the selection at once and after every poll until `settled` holds for it, for at most the copy timeout
// of sleep; true when it held.
QCoro::Task<bool> waitForRange(std::shared_ptr<BoxField> field, std::function<bool(std::optional<TextSpan>)> settled,
                               std::shared_ptr<Sleeper> sleeper, PasteTiming timing);

// Sets the selection back to `caret`, pressing the right arrow when a selection stays.
QCoro::Task<CaretBack> putCaretBack(std::shared_ptr<BoxField> field, TextSpan caret, std::shared_ptr<KeyStroker> keys,
                                    std::shared_ptr<Sleeper> sleeper, PasteTiming timing);

// The whole box as a snapshot whose write route pastes over the box again; nothing when the box is no case
// for this (not a text box, a search field, nothing but white space).
QCoro::Task<SelectionRead> read(std::shared_ptr<BoxField> field, std::shared_ptr<PasteboardStore> pasteboard,
                                std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                PasteTiming timing, Logger log);

} // namespace ElectronBox
} // namespace mendra
