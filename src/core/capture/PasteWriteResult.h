#pragma once
#include <QString>

namespace mendra {

// How a clipboard paste over the selection ended.
class PasteWriteResult {
public:
    enum class Kind {
        notWritten,           // nothing was pasted; reason() names the step that stopped it
        selectionChanged,     // the selection no longer holds the original text
        formattingUnmappable, // the fix cannot be carried into the application's rich text
        clipboardChanged,     // the clipboard did not hold what the route expected
        clipboardNotRestored, // the user's clipboard could not be put back
        verified,             // the paste was seen in the text box
        unverified,           // Paste was pressed, but the result was not seen in time
        notTaken,             // Paste was pressed and the box's program, keeping the focus, has not taken the fix:
                              // it stays on the clipboard until that program takes it or loses the focus
    };

    static PasteWriteResult notWritten(QString reason) { return {Kind::notWritten, std::move(reason)}; }
    static PasteWriteResult selectionChanged() { return {Kind::selectionChanged, {}}; }
    static PasteWriteResult formattingUnmappable() { return {Kind::formattingUnmappable, {}}; }
    static PasteWriteResult clipboardChanged() { return {Kind::clipboardChanged, {}}; }
    static PasteWriteResult clipboardNotRestored() { return {Kind::clipboardNotRestored, {}}; }
    static PasteWriteResult verified() { return {Kind::verified, {}}; }
    static PasteWriteResult unverified() { return {Kind::unverified, {}}; }
    static PasteWriteResult notTaken() { return {Kind::notTaken, {}}; }

    Kind kind() const { return kind_; }
    // The step that stopped a notWritten paste; empty for every other kind.
    const QString& reason() const { return reason_; }

    bool operator==(const PasteWriteResult&) const = default;

private:
    PasteWriteResult(Kind kind, QString reason) : kind_(kind), reason_(std::move(reason)) {}
    Kind kind_;
    QString reason_;
};

} // namespace mendra
