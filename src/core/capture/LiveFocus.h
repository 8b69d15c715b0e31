#pragma once
#include "fix/ElementKey.h"
#include "fix/TextSpan.h"

#include <QString>

#include <memory>
#include <optional>

namespace mendra {

class CaretField;
class TextTarget;

// The focused element of the application in front, as the live reader sees it. Every span and length is in
// UTF-16 code units, whatever the toolkit counts in. Reads are synchronous and bounded by the accessibility
// messaging timeout; a read that fails gives nothing (or false). Held by pointer; GUI thread only.
class LiveElement {
public:
    LiveElement() = default;
    virtual ~LiveElement() = default;
    Q_DISABLE_COPY_MOVE(LiveElement)

    // The selection, a caret being a span of length 0; nothing when it cannot be read or is negative.
    virtual std::optional<TextSpan> selectedRange() = 0;
    // Whether the selection is a caret in a box whose own count of its characters is above `limit`, told from the
    // count and the selection as its toolkit gives them, without its text (a toolkit that counts code points
    // counts no more of them than UTF-16 units). False when that cannot be told.
    virtual bool caretInBoxLongerThan(qint64 limit) = 0;
    // Whether the selection's ends, as its toolkit gives them and in its own unit, lie more than `limit` apart:
    // told from the ends alone, before any of the selected text is read or measured. False when that cannot be
    // told.
    virtual bool selectionLongerThan(qint64 limit) = 0;
    // The selected text; nothing when it cannot be read.
    virtual std::optional<QString> selectedText() = 0;
    // Whether the selected text can be replaced in place; false when that cannot be told. Answers as
    // TextTarget::isSelectedTextSettable of a target over the same element.
    virtual bool isSelectedTextSettable() = 0;
    // The element's whole text; nothing when it cannot be read.
    virtual std::optional<QString> value() = 0;
    // The process that serves the element; nothing when it cannot be read.
    virtual std::optional<qint32> pid() = 0;
    // Whether the element is a terminal (its role says so); false when that cannot be told.
    virtual bool isTerminal() = 0;
    // Identifies the element across reads: two reads of the same box give equal keys, and the key equals the
    // elementKey() of the targets made below.
    virtual ElementKey key() const = 0;

    // The whole box over this element, owned by process `pid`.
    virtual std::shared_ptr<CaretField> caretField(qint32 pid) = 0;
    // A text target over this element, for when its process cannot be read.
    virtual std::shared_ptr<TextTarget> textTarget() = 0;
};

// Finds the focused element of the application in front. Held by pointer; GUI thread only.
class LiveFocus {
public:
    LiveFocus() = default;
    virtual ~LiveFocus() = default;
    Q_DISABLE_COPY_MOVE(LiveFocus)

    // The front application's focused element; null when there is none or it cannot be read.
    virtual std::shared_ptr<LiveElement> focusedElement() = 0;
};

} // namespace mendra
