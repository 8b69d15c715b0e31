#pragma once
#include "accessibility/GLibRef.h"
#include "capture/AttributedString.h"
#include "capture/TextOffsets.h"
#include "capture/ValueWrite.h"

#include <QHashFunctions>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

typedef struct _AtspiAccessible AtspiAccessible;

namespace mendra {

// What identifies an accessible across reads: the bus name of the application that serves it and its object
// path there. Two reads of the same text box give equal ids for as long as the box lives.
struct ElementId {
    QString busName;
    QString path;
    bool operator==(const ElementId&) const = default;
};

inline size_t qHash(const ElementId& id, size_t seed = 0)
{
    return qHashMulti(seed, id.busName, id.path);
}

// The state bits of an accessible, as libatspi numbers them (AtspiStateType).
struct AtspiStates {
    quint64 bits = 0;
    bool has(int state) const { return state >= 0 && state < 64 && (bits >> state) & 1U; }
};

// One accessible of another application and the calls made on it, each synchronous and bounded by the messaging
// timeout in force (see MessagingTimeout): through libatspi, or straight to the application's connection where
// libatspi would ask more than once or one call after the other. What can change while the box lives (role, states, name,
// description, attributes, children) is asked of the application each time; what cannot (its interfaces, its
// application's toolkit) may come from libatspi's cache. Offsets here are the toolkit's own (`unit()`): the
// callers convert. A failed or timed-out call gives nothing or false. GUI thread only, while connected.
class AtspiElement {
public:
    AtspiElement() = default;
    explicit AtspiElement(GRef<AtspiAccessible> accessible) : accessible_(std::move(accessible)) {}

    AtspiAccessible* get() const { return accessible_.get(); }
    explicit operator bool() const { return bool(accessible_); }
    bool operator==(const AtspiElement& other) const { return accessible_ == other.accessible_; }

    ElementId id() const;
    std::optional<qint32> pid() const;
    // The toolkit's name, as its application's root object tells it ("Qt", "GTK", "Chromium", ...).
    std::optional<QString> toolkit() const;
    // The toolkit's offset unit: Qt counts UTF-16 code units, every other toolkit code points.
    OffsetUnit unit() const { return unitOf(toolkit()); }
    static OffsetUnit unitOf(const std::optional<QString>& toolkit);
    std::optional<int> role() const; // an AtspiRole
    // Nothing when the read fails or the object is gone.
    std::optional<AtspiStates> states() const;
    // Role, states and object attributes, those of `parts` asked together (see TextState), each read as its
    // single call reads it. `meanwhile` runs once they are sent, while the application answers: other work (a
    // round trip to the X server) costs nothing more then.
    // lookSelection and lookText are parts of a text state (see textState) only; so is lookRuns: the attribute
    // run at the start of the text and the text's default attributes, as attributedText() asks them.
    enum LookPart {
        lookRole = 1,
        lookStates = 2,
        lookAttributes = 4,
        lookSelection = 8,
        lookText = 16,
        lookRuns = 32
    };
    struct Look {
        std::optional<int> role;
        std::optional<AtspiStates> states;
        std::optional<QVariantMap> attributes;
    };
    Look look(int parts, const std::function<void()>& meanwhile = {}) const;
    std::optional<QString> name() const;
    std::optional<QString> description() const;
    // The names of the accessibles this one is labelled by; nothing when the relations cannot be read.
    std::optional<QStringList> labelledByNames() const;
    // The object attributes ("placeholder-text", "id", "class", "xml-roles", ...).
    std::optional<QVariantMap> attributes() const;
    // The children, read one by one; nothing when they cannot be read or there are more than `limit`. Not for a
    // node that manages its descendants (see AtspiTreeWalk).
    std::optional<QList<AtspiElement>> children(qint64 limit) const;
    // The number of children, and one child by its index: a call each, for a node whose children are too many to
    // read all of them. Each costs the application O(1) in every toolkit we know.
    std::optional<qint64> childCount() const;
    AtspiElement child(qint64 index) const;
    // The child at `index`: an empty element where there is none, nothing when the call failed.
    std::optional<AtspiElement> childAt(qint64 index) const;
    // The toolkit's identifier of the object (a widget or action name), when it gives one.
    std::optional<QString> accessibleId() const;

    // Actions (what a click on a menu item or a button does), by index.
    int actionCount() const;
    // The keys of an action as the toolkit writes them, e.g. "c;<Alt>e:c;<Primary>c" or "Ctrl+C".
    std::optional<QString> actionKeyBinding(int index) const;
    bool doAction(int index) const;

    // Text, in the toolkit's unit.
    bool hasText() const;
    std::optional<qint64> characterCount() const;
    std::optional<QString> text(qint64 start, qint64 end) const;
    // The first selection, or the caret as an empty range; nothing with several selections.
    std::optional<TextOffsets::UnitRange> selection() const;
    std::optional<qint64> caret() const;
    // Selects `range`, or places the caret at an empty one. `selections`: how many selections the text has, when
    // the caller has just read it.
    bool select(TextOffsets::UnitRange range, std::optional<qint64> selections = std::nullopt) const;
    // The text's attribute runs over [0, count) with the text they cover.
    struct Run {
        TextOffsets::UnitRange range;
        QVariantMap attributes; // the toolkit's own names and values
    };
    std::optional<QList<Run>> attributeRuns(qint64 count) const;

    // Reads that are asked together: the application answers them in one turn of its loop, where one call after
    // the other wakes it once each, and that wake-up is most of what a call costs. Each part is read as the
    // single calls above read it.
    struct TextState {
        std::optional<TextOffsets::UnitRange> selection; // as selection()
        std::optional<qint64> caret;
        std::optional<qint64> count;
        std::optional<qint64> selections; // how many selections the text has
        // The start of the text when asked for: its first `units` units, or all of it when shorter.
        std::optional<QString> lead;
        // What else was asked for (`parts` of textState), each read as look() reads it; of an element without
        // text too.
        std::optional<int> role;
        std::optional<AtspiStates> states;
        std::optional<QVariantMap> attributes;
        // With lookRuns: the attribute run at offset 0 (its attributes and where it ends), and the text's default
        // attributes (empty when the toolkit does not tell them).
        struct FirstRun {
            QVariantMap attributes;
            qint64 end = 0;
            QVariantMap defaults;
        };
        std::optional<FirstRun> firstRun;
    };
    struct Lead {
        OffsetUnit unit;
        qint64 units;
    };
    // `parts` (LookPart) are asked with the text: lookSelection the selection, the caret and the number of
    // selections, lookText the count and the lead; both when `parts` names neither. The selection's range and
    // the lead are asked in a second batch, once the application has said it has a selection and how long its
    // text is. A text that answers as
    // empty, with no caret and no selection, is asked again a few times, a moment apart: see unanswered().
    // `meanwhile` runs once, while the application answers the first asking (see look()).
    TextState textState(std::optional<Lead> lead = std::nullopt, int parts = 0,
                        const std::function<void()>& meanwhile = {}) const;
    // A change of the text this program makes: the whole text replaced, or a range selected (the caret placed at
    // an empty one).
    struct Change {
        enum class Kind { contents, selection };
        Kind kind = Kind::contents;
        QString text;                     // contents
        TextOffsets::UnitRange range{};   // selection
        std::optional<qint64> selections; // selection: how many selections the text has, when just read
        static Change contents(QString text) { return {Kind::contents, std::move(text), {}, std::nullopt}; }
        static Change selection(TextOffsets::UnitRange range, std::optional<qint64> selections)
        {
            return {Kind::selection, {}, range, selections};
        }
    };
    // Makes `change` and asks `parts` of the text state after it, as textState() asks them, in one batch: the
    // application answers calls in the order they came, so the state read is the one the change left, and the
    // wait is one round trip where a change and a look after its answer take two. How the application answered
    // the change (see change()), and the state.
    std::pair<ValueWrite, TextState> changeThenLook(const Change& change, std::optional<Lead> lead, int parts) const;
    // The whole text of a text state, when its lead holds all of it: counted in `unit`.
    static std::optional<QString> wholeTextOf(const TextState& state, OffsetUnit unit);
    // Whether a text state reads as a text that has not answered yet: no characters, no caret, no selection.
    static bool unanswered(const TextState& state);
    static constexpr int unansweredRetries = 5;
    static constexpr int unansweredPauseMs = 2;
    // The whole text, counted in `unit`: asked with its character count, and again up to that count when the
    // two disagree (some toolkits answer nothing for the open end).
    std::optional<QString> wholeText(OffsetUnit unit) const;
    // The whole text with its attribute runs over it and the box's default attributes, the first run and the
    // defaults asked with the text.
    struct Attributed {
        QString text;
        QList<Run> runs;
        QVariantMap defaults; // empty when the toolkit does not tell them
    };
    // `whole`: the whole text, when the caller has just read it (see wholeTextOf): only the runs and the
    // defaults are asked then, and of those only the runs after `firstRun` when it was read with the text.
    std::optional<Attributed> attributedText(OffsetUnit unit, const std::optional<QString>& whole = std::nullopt,
                                             const std::optional<TextState::FirstRun>& firstRun = std::nullopt) const;
    // Screen rectangle (device pixels) that holds the ends of a range: the boxes of its first and its last
    // character, asked together, never the range's own extents (which GTK 3 and Qt measure a character at a time).
    // An empty range gives the caret's rectangle, zero wide.
    std::optional<QRect> endsExtents(TextOffsets::UnitRange range, qint64 count) const;
    // The rectangle that holds the boxes of a range's first and last characters, either of which may be missing
    // or have no width; nothing when neither has a height.
    static std::optional<QRect> boxOfEnds(const std::optional<QRect>& first, const std::optional<QRect>& last);

    // Writing.
    bool hasEditableText() const;
    // Replaces the whole text, also where the element does not list the interface for editing.
    bool setContents(const QString& text) const;
    // setContents() or select(), as `change` says; how the application answered it.
    ValueWrite change(const Change& change) const;
    // What the length of an insertion counts, by toolkit: the ATK bridge (GTK 3, Chromium, Gecko, LibreOffice)
    // and GTK 4 take UTF-8 bytes, Qt UTF-16 units. Nothing for any other: a wrong length is trusted (Qt fills the
    // difference with whatever its memory holds), so it is not sent.
    enum class InsertLength { utf8Bytes, utf16Units };
    static std::optional<InsertLength> insertLengthOf(const std::optional<QString>& toolkit);
    // Deletes the range and inserts `text` at its start, with the insert length in the toolkit's unit; nothing is
    // sent to a toolkit whose unit is not known.
    bool replace(TextOffsets::UnitRange range, const QString& text) const;

private:
    std::optional<QString> readString(gchar* (*read)(AtspiAccessible*, GError**)) const;
    // `change`, when given, is made in the same batch ahead of the look; `took` tells whether it was taken.
    TextState askTextState(std::optional<Lead> lead, int parts, const std::function<void()>& meanwhile,
                           const Change* change = nullptr, ValueWrite* took = nullptr) const;
    // `first` asked again while it reads as unanswered (see unanswered()).
    TextState answered(TextState first, std::optional<Lead> lead, int parts) const;

    GRef<AtspiAccessible> accessible_;
};

} // namespace mendra
