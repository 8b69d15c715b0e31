#pragma once
#include "fix/TextSpan.h"

namespace mendra {

// How a write over a whole box ended. Only the two confirmed results carry a span: the fix's extent, from 0.
class CaretWriteResult {
public:
    enum class Kind {
        confirmed,            // the box reads back exactly the fix, with a caret
        confirmedButSelected, // the box reads back the fix, but its selection is not a caret or is unreadable
        changedMeanwhile,     // the text changed since the capture, or the focus left; nothing written
        unreadable,           // the box, or a check of it, could not be read; nothing written
        selectionChanged,     // the user has selected text in the box; nothing written
        formatted,            // the box now holds formatting or an attachment; nothing written
        tooLarge,             // the box is now over the size limit; nothing written
        notWritten,           // after the write the box still holds the old text
        unconfirmed,          // after the write the box holds neither the old text nor the fix
        readBackFailed,       // the box was unreadable after the write
    };

    static CaretWriteResult confirmed(TextSpan span) { return {Kind::confirmed, span}; }
    static CaretWriteResult confirmedButSelected(TextSpan span) { return {Kind::confirmedButSelected, span}; }
    static CaretWriteResult changedMeanwhile() { return {Kind::changedMeanwhile, {}}; }
    static CaretWriteResult unreadable() { return {Kind::unreadable, {}}; }
    static CaretWriteResult selectionChanged() { return {Kind::selectionChanged, {}}; }
    static CaretWriteResult formatted() { return {Kind::formatted, {}}; }
    static CaretWriteResult tooLarge() { return {Kind::tooLarge, {}}; }
    static CaretWriteResult notWritten() { return {Kind::notWritten, {}}; }
    static CaretWriteResult unconfirmed() { return {Kind::unconfirmed, {}}; }
    static CaretWriteResult readBackFailed() { return {Kind::readBackFailed, {}}; }

    Kind kind() const { return kind_; }
    // The span of a confirmed result; an empty span for every other kind.
    TextSpan span() const { return span_; }

    bool operator==(const CaretWriteResult&) const = default;

private:
    CaretWriteResult(Kind kind, TextSpan span) : kind_(kind), span_(span) {}
    Kind kind_;
    TextSpan span_;
};

} // namespace mendra
