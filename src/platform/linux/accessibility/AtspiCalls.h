#pragma once
#include "capture/TextOffsets.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct DBusConnection DBusConnection;
typedef struct DBusMessage DBusMessage;

namespace mendra {

// Every call this program sends straight to an accessible object of another application, rather than through
// libatspi: what we ask of other people's programs, in one place. Each is a method or property the AT-SPI
// interfaces declare, sent with exactly the arguments they declare (see `catalogue`), and each is answered by
// every toolkit's bridge (Qt 5 and 6, GTK 3 and 4, Chromium, Gecko, LibreOffice), if only with an error where
// the object lacks the interface. A bridge may trust the arguments blindly (Qt's reads them by position), so a
// call whose message does not match its declared arguments is never sent, and an answer that does not match
// its declared type reads as none.
//
// The calls of one batch are all sent first, then every answer is awaited, each within the messaging timeout in
// force (MessagingTimeout): the application answers them in the order they came, in one turn of its loop. A
// call that fails, times out or is answered with an error has no answer. GUI thread only.
//
// What each call costs the application that answers it is written beside it: every call is one wake-up of its
// loop, and none here is asked over more of a text than the caller has bounded (a range is never asked past a
// count the application gave, nor a per-character measure over a long range).
class AtspiCalls {
public:
    // A call as its interface declares it: the D-Bus signatures of its arguments and of its answer. A property
    // is read through org.freedesktop.DBus.Properties.Get (interface name, property name), its answer a variant.
    struct Declared {
        const char* interface;
        const char* member;
        const char* arguments;
        const char* answer;
        bool property = false;
        bool operator==(const Declared&) const;
    };
    // The tree calls: what each costs the program that answers it, whatever the size of its tree.
    static const Declared GetRole;             // Accessible. O(1)
    // Accessible. O(1): a state set of the node alone, asked of every node a walk visits (AtspiTreeWalk).
    static const Declared GetState;
    static const Declared GetAttributes;       // Accessible. O(attributes) of the node alone
    // Made through libatspi (they answer objects libatspi keeps), and as bounded:
    // - Accessible.ChildCount (property): O(1); a sheet counts its rows x columns without making one cell.
    // - Accessible.GetChildAtIndex: O(1), but the toolkit may make the child's object for the call (a table's
    //   cell): asked one at a time, never below a node that manages its descendants, never of a node that counts
    //   more than a walk may read (AtspiTreeWalk).
    // - Accessible.Parent (property), GetApplication, GetInterfaces, Name, Description, GetRelationSet, the
    //   Action calls: O(1) or O(what the node itself holds).
    // - the registry's list of applications (the desktop's children): answered by the registry, not by an
    //   application; read up to a bound.
    // Never asked: Accessible.GetChildren (O(children), each child's object made and sent in one answer: a
    // sheet's millions) and Collection.GetMatches with traversal (O(descendants): its bridges walk the whole
    // tree below, cells of a sheet too, for one answer).
    // Text. What each costs the program that answers it:
    static const Declared CharacterCount;      // property; a count it keeps, or one pass over the text
    static const Declared CaretOffset;         // property; a number it keeps
    static const Declared GetText;             // a copy of the range: linear in its length
    static const Declared GetNSelections;      // a number it keeps
    static const Declared GetSelection;        // two numbers it keeps; an error for a selection it does not have
    static const Declared SetSelection;        // a redraw of the range's lines
    static const Declared AddSelection;        // as SetSelection
    static const Declared RemoveSelection;     // a redraw
    static const Declared SetCaretOffset;      // a redraw, and a scroll to the caret
    static const Declared GetAttributeRun;     // a walk over the formatting on either side of the offset
    static const Declared GetDefaultAttributes; // the box's style, read once
    // The screen box of one character: its line laid out, and (GTK 3) a round trip to the X server for its
    // window's place. Asked of a range's two ends only: a range's own extents are measured a character at a time
    // (GTK 3 with that round trip each, Qt likewise), seconds for a long one.
    static const Declared GetCharacterExtents;
    // EditableText. The new text laid out, and every listener on the bus told of the change; a write that times
    // out on our side is still made when the program gets to it.
    static const Declared SetTextContents;
    // All of the above: everything this program asks directly.
    static const QList<Declared>& catalogue();

    // A call of this batch, by what its answer reads as; one that was not asked, or could not be, reads as none.
    template <typename T>
    struct Asked {
        int index = -1;
    };
    struct AttributeRun {
        QVariantMap attributes; // the toolkit's own names and values
        TextOffsets::UnitRange range;
    };

    // Calls to `accessible`'s application, on the connection libatspi keeps to it.
    explicit AtspiCalls(AtspiAccessible* accessible);
    // Calls to object `path` of `destination` on `bus`.
    AtspiCalls(DBusConnection* bus, const char* destination, const char* path);
    ~AtspiCalls();
    AtspiCalls(const AtspiCalls&) = delete;
    AtspiCalls& operator=(const AtspiCalls&) = delete;

    // org.a11y.atspi.Accessible
    Asked<quint32> role();
    Asked<QList<quint32>> states(); // the state bits, low word first
    Asked<QVariantMap> attributes();
    // org.a11y.atspi.Text. Offsets are the toolkit's own; one out of the int32 range is not asked.
    Asked<qint64> count();
    Asked<qint64> caret();
    Asked<QString> text(qint64 start, qint64 end); // end -1: to the end of the text
    Asked<qint64> selectionCount();
    Asked<TextOffsets::UnitRange> selection(qint64 index);
    Asked<bool> setSelection(qint64 index, TextOffsets::UnitRange range);
    Asked<bool> addSelection(TextOffsets::UnitRange range);
    Asked<bool> removeSelection(qint64 index);
    Asked<bool> setCaret(qint64 offset);
    Asked<AttributeRun> attributeRun(qint64 offset, bool withDefaults);
    Asked<QVariantMap> defaultAttributes();
    // In screen coordinates (device pixels).
    Asked<QRect> characterExtents(qint64 offset);
    // org.a11y.atspi.EditableText
    Asked<bool> setContents(const QString& text);

    // Sends every call asked so far and waits for their answers. `meanwhile` runs once they are sent, while the
    // application answers. Once only.
    void run(const std::function<void()>& meanwhile = {});

    std::optional<quint32> answer(Asked<quint32> call) const;
    std::optional<QList<quint32>> answer(Asked<QList<quint32>> call) const;
    std::optional<QVariantMap> answer(Asked<QVariantMap> call) const;
    std::optional<qint64> answer(Asked<qint64> call) const;
    std::optional<QString> answer(Asked<QString> call) const;
    std::optional<TextOffsets::UnitRange> answer(Asked<TextOffsets::UnitRange> call) const;
    std::optional<bool> answer(Asked<bool> call) const;
    std::optional<AttributeRun> answer(Asked<AttributeRun> call) const;
    std::optional<QRect> answer(Asked<QRect> call) const;
    // Whether a call that was sent had no answer in time: what it asked may still be done whenever the
    // application gets to it.
    template <typename T>
    bool unanswered(Asked<T> call) const
    {
        return call.index >= 0 && call.index < unanswered_.size() && unanswered_[call.index];
    }

    // The message of each call asked so far, before run(): null for one that could not be made.
    const QList<DBusMessage*>& messages() const { return calls_; }

private:
    // A call of `declared` whose arguments `append` adds; its index, the message null when it cannot be made.
    int add(const Declared& declared, const std::function<bool(DBusMessage*)>& append);
    int addInts(const Declared& declared, std::initializer_list<qint64> arguments);
    // The answer to call `index` when it has `declared`'s type, and an iterator at its first value (inside the
    // variant, for a property).
    bool answerOf(int index, void* iterator) const;

    DBusConnection* bus_ = nullptr;
    QByteArray destination_;
    QByteArray path_;
    QList<const Declared*> declared_;
    QList<DBusMessage*> calls_;
    QList<DBusMessage*> answers_;
    QList<bool> unanswered_;
    bool ran_ = false;
};

} // namespace mendra
