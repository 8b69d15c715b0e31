#pragma once
#include "fix/TextSpan.h"

#include <QString>

namespace mendra {

// How writing a selection by rebuilding the box's whole value ended. The two confirmed results carry the fix's
// span: the selection's location and the fix's length.
class SelectionValueWriteResult {
public:
    enum class Kind {
        confirmed,            // read back as written, and the box then reports a caret
        confirmedButSelected, // read back as written, but the box reports a selection or none can be read
        notPossible,          // this box's value may not be rebuilt; nothing was written
        changed,              // the text, selection or focus changed since the selection was read; nothing written
        notWritten,           // the value was set, but the box still holds the value before
        unconfirmed,          // the box holds neither the new value nor the one before
        readBackFailed,       // the value was set, and reading it back failed
    };

    static SelectionValueWriteResult confirmed(TextSpan span) { return {Kind::confirmed, span}; }
    static SelectionValueWriteResult confirmedButSelected(TextSpan span) { return {Kind::confirmedButSelected, span}; }
    static SelectionValueWriteResult notPossible() { return {Kind::notPossible, {}}; }
    static SelectionValueWriteResult changed() { return {Kind::changed, {}}; }
    static SelectionValueWriteResult notWritten() { return {Kind::notWritten, {}}; }
    static SelectionValueWriteResult unconfirmed() { return {Kind::unconfirmed, {}}; }
    static SelectionValueWriteResult readBackFailed() { return {Kind::readBackFailed, {}}; }

    Kind kind() const { return kind_; }
    // The span of a confirmed result; an empty span for every other kind.
    TextSpan span() const { return span_; }

    bool operator==(const SelectionValueWriteResult&) const = default;

private:
    SelectionValueWriteResult(Kind kind, TextSpan span) : kind_(kind), span_(span) {}
    Kind kind_;
    TextSpan span_;
};

QString caseName(SelectionValueWriteResult::Kind kind);

} // namespace mendra
