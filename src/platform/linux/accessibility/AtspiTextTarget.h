#pragma once
#include "accessibility/AtspiElement.h"
#include "fix/TextTarget.h"
#include "session/EventTurns.h"

namespace mendra {

class AtspiConnection;

// A text box of another application over the accessibility bus. Spans cross in UTF-16 whatever the toolkit
// counts in: each is converted over the box's own text, and a span whose edge would fall inside a surrogate
// pair is refused. Every read and write is bounded by the box-read messaging timeout. The reads of one turn of
// the event loop are answered from the box's look of that turn (see AtspiBoxLooks), its attribute runs read
// apart, once; a write ends the turn, and the read after it asks only what the write may have changed. The
// element key is the accessible's bus name and object path, so two targets over one box have equal keys. GUI
// thread only.
class AtspiTextTarget : public TextTarget {
public:
    AtspiTextTarget(AtspiConnection& connection, AtspiElement element);

    std::optional<QString> selectedText() override;
    std::optional<TextSpan> selectedRange() override;
    // Always false: replacing a range takes a delete and an insert whose length unit differs by toolkit, so
    // the whole-value routes, which write once and read back, are used instead.
    bool isSelectedTextSettable() override { return false; }
    bool setSelectedText(const QString& text) override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<QString> string(TextSpan span) override;
    std::optional<QString> currentValue() override;
    ElementKey elementKey() const override { return ElementKey::of(element_.id()); }

    // The selected text, nothing from a password box: the role is asked with the selection.
    std::optional<QString> selectedTextOutsidePassword();
    // The selection is a caret and the box counts more than `limit` characters, in its unit: told from its look,
    // without reading its text. (Chromium's caret, whose selection comes as an empty range when an end is
    // miscounted, counts only where its caret stands.)
    bool caretInBoxLongerThan(qint64 limit);
    // The selection's ends, as the box's look tells them in its unit, lie more than `limit` apart: told without
    // reading its text or measuring anything over it.
    bool selectionLongerThan(qint64 limit);

    const AtspiElement& element() const { return element_; }
    OffsetUnit unit() const { return unit_; }

    // This turn's look at the box; an empty one when the bus cannot be used.
    const AtspiElement::TextState& look();
    // The box's attributed text, its whole text and every run; nothing when it cannot be read.
    std::optional<AtspiElement::Attributed> attributedText();
    // This program is about to change `parts` of the box's text (AtspiBoxLooks::textParts or selectionParts): the
    // next read asks them again.
    void changed(int parts);
    // The box's attribute runs will be read in this turn: they are asked with its look (see
    // AtspiBoxLooks::wantRuns).
    void wantRuns();
    // This program makes `change`, which may change `parts` of the box's text: what it may have touched is read
    // with it (see AtspiBoxLooks::change). How the box's program answered it.
    ValueWrite change(int parts, const AtspiElement::Change& change);

protected:
    // The selection in the toolkit's unit, read with the box's character count and the start of its text (the
    // whole text of any box of the size that is fixed, and always the whole text in Chromium).
    struct UnitSelection {
        TextOffsets::UnitRange range;
        qint64 count = 0;
        std::optional<QString> lead;
        std::optional<int> role;
    };
    // True while the bus is connected and the caller is on the GUI thread.
    bool usable();
    // The selection, when usable; Chromium's is repaired first (see ChromiumSelection).
    std::optional<UnitSelection> unitSelection();
    // The text of a selection read by unitSelection.
    std::optional<QString> textOf(const UnitSelection& selection);
    // The start of the value, long enough to convert UTF-16 offsets up to `utf16End` (one unit beyond, so a
    // surrogate pair cut at the edge is seen), over a box of `count` units. Nothing when the box is shorter.
    std::optional<QString> prefixReaching(qint64 utf16End, qint64 count);
    // The same, from this turn's look where it reaches that far.
    std::optional<QString> prefixFromLook(qint64 utf16End);
    std::optional<QString> prefixReachingUnits(qint64 unitEnd, qint64 count);

    AtspiConnection& connection_;
    AtspiElement element_;
    OffsetUnit unit_;
    bool chromium_ = false;
    TurnCache<std::optional<QString>> value_;
    TurnCache<std::optional<AtspiElement::Attributed>> attributed_;
};

} // namespace mendra
