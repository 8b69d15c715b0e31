#include "accessibility/AtspiElement.h"

#include "accessibility/AtspiCalls.h"
#include "accessibility/AtspiConnection.h"

#include <QThread>

#include <atspi/atspi.h>

#include <functional>

namespace mendra {

namespace {

AtspiText* textOf(AtspiAccessible* accessible, GRef<AtspiText>& holder)
{
    holder = GRef<AtspiText>::adopt(atspi_accessible_get_text_iface(accessible));
    return holder.get();
}

QVariantMap takeMap(GHashTable* table)
{
    QVariantMap map;
    if (!table)
        return map;
    GHashTableIter it;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&it, table);
    while (g_hash_table_iter_next(&it, &key, &value))
        map.insert(QString::fromUtf8(static_cast<const char*>(key)), QString::fromUtf8(static_cast<const char*>(value)));
    g_hash_table_unref(table);
    return map;
}

// Drops what libatspi remembers of `bits` for this one accessible, so the next read asks the application. The rest
// (its interfaces above all) stays: clearing the whole cache costs a round trip for each thing asked again.
void forget(AtspiAccessible* accessible, AtspiCache bits)
{
    accessible->cached_properties &= ~guint(bits);
}

// One call, its answer read as its type reads.
template <typename Add>
auto askOnce(AtspiAccessible* accessible, Add add)
{
    AtspiCalls calls(accessible);
    const auto asked = add(calls);
    calls.run();
    return calls.answer(asked);
}

// The run read at `offset`, within [offset, count). Some toolkits answer a run that does not move past the offset
// (Qt line edits: an empty run; GTK entries after an emoji: the previous run again); its attributes then hold to
// the end.
AtspiElement::Run keptRun(qint64 offset, qint64 count, qint64 end, QVariantMap attributes)
{
    const qint64 runEnd = end > offset ? std::min<qint64>(end, count) : count;
    return {{offset, runEnd}, std::move(attributes)};
}

// Appends the runs over [offset, count), one call each: a walk over the formatting around each offset, so asked only
// over a box of the size that is fixed.
bool readRuns(AtspiText* text, qint64 offset, qint64 count, QList<AtspiElement::Run>& runs)
{
    while (offset < count) {
        GErrorSlot error;
        gint start = 0;
        gint end = 0;
        GHashTable* table = atspi_text_get_attribute_run(text, gint(offset), FALSE, &start, &end, error.out());
        if (error.isSet()) {
            if (table)
                g_hash_table_unref(table);
            return false;
        }
        runs.append(keptRun(offset, count, end, takeMap(table)));
        offset = runs.last().range.end;
    }
    return true;
}

// The attribute run at offset 0 (without the defaults) and the text's default attributes, asked together.
struct FirstRunAsked {
    FirstRunAsked() = default; // nothing asked
    explicit FirstRunAsked(AtspiCalls& calls) : run(calls.attributeRun(0, false)), defaults(calls.defaultAttributes())
    {
    }
    // Empty when the toolkit does not tell them.
    QVariantMap defaultsRead(const AtspiCalls& calls) const { return calls.answer(defaults).value_or(QVariantMap()); }
    // Nothing when the run was not asked or not answered.
    std::optional<AtspiElement::TextState::FirstRun> read(const AtspiCalls& calls) const
    {
        const auto answer = calls.answer(run);
        if (!answer)
            return std::nullopt;
        return AtspiElement::TextState::FirstRun{answer->attributes, answer->range.end, defaultsRead(calls)};
    }

    AtspiCalls::Asked<AtspiCalls::AttributeRun> run;
    AtspiCalls::Asked<QVariantMap> defaults;
};

// Adds the calls that make `change`: the one whose answer says whether it was taken; nothing when it cannot be
// made (an offset out of range; a range to select while the number of selections is unknown).
std::optional<AtspiCalls::Asked<bool>> changeCalls(AtspiCalls& calls, const AtspiElement::Change& change)
{
    if (change.kind == AtspiElement::Change::Kind::contents)
        return calls.setContents(change.text);
    const TextOffsets::UnitRange& range = change.range;
    if (range.start < 0 || range.end < range.start || range.end > G_MAXINT)
        return std::nullopt;
    if (range.start == range.end) {
        // A caret: drop any selection first, as some toolkits keep it when only the caret moves.
        if (change.selections && *change.selections > 0)
            calls.removeSelection(0);
        return calls.setCaret(range.start);
    }
    if (!change.selections)
        return std::nullopt;
    // SetSelection works where AddSelection is refused or never answered (GTK 4), so it goes first.
    if (*change.selections > 0)
        return calls.setSelection(0, range);
    return calls.addSelection(range);
}

ValueWrite answerTo(const AtspiCalls& calls, AtspiCalls::Asked<bool> change)
{
    if (calls.unanswered(change))
        return ValueWrite::unanswered;
    return calls.answer(change).value_or(false) ? ValueWrite::taken : ValueWrite::refused;
}

// The answer to GetState; nothing for a gone object, which answers "defunct".
std::optional<AtspiStates> statesOf(const std::optional<QList<quint32>>& words)
{
    if (!words)
        return std::nullopt;
    AtspiStates bits;
    for (qsizetype word = 0; word < std::min<qsizetype>(words->size(), 2); ++word)
        bits.bits |= quint64(words->at(word)) << (32 * word);
    if (bits.has(ATSPI_STATE_DEFUNCT))
        return std::nullopt;
    return bits;
}

} // namespace

ElementId AtspiElement::id() const
{
    if (!accessible_)
        return {};
    const AtspiObject& object = accessible_.get()->parent;
    return {object.app && object.app->bus_name ? QString::fromUtf8(object.app->bus_name) : QString(),
            object.path ? QString::fromUtf8(object.path) : QString()};
}

std::optional<qint32> AtspiElement::pid() const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    const guint pid = atspi_accessible_get_process_id(accessible_.get(), error.out());
    if (error.isSet() || pid == 0 || pid > 0x7fffffffU)
        return std::nullopt;
    return qint32(pid);
}

std::optional<QString> AtspiElement::toolkit() const
{
    if (!accessible_)
        return std::nullopt;
    // libatspi keeps the name on its record of the application once read: asking any object of it again costs
    // nothing, where finding its root object walks up the tree a round trip or two per level.
    const AtspiApplication* known = accessible_.get()->parent.app;
    if (known && known->toolkit_name)
        return QString::fromUtf8(known->toolkit_name);
    // The toolkit is a property of the application's root object; other objects need not answer it.
    GErrorSlot error;
    auto application = GRef<AtspiAccessible>::adopt(atspi_accessible_get_application(accessible_.get(), error.out()));
    if (!application)
        application = accessible_;
    return takeString(atspi_accessible_get_toolkit_name(application.get(), error.out()));
}

OffsetUnit AtspiElement::unitOf(const std::optional<QString>& toolkit)
{
    return toolkit && toolkit->compare(QLatin1String("Qt"), Qt::CaseInsensitive) == 0 ? OffsetUnit::utf16
                                                                                       : OffsetUnit::codePoint;
}

std::optional<int> AtspiElement::role() const
{
    return look(lookRole).role;
}

std::optional<AtspiStates> AtspiElement::states() const
{
    return look(lookStates).states;
}

AtspiElement::Look AtspiElement::look(int parts, const std::function<void()>& meanwhile) const
{
    Look read;
    if (!accessible_) {
        if (meanwhile)
            meanwhile();
        return read;
    }
    // Asked directly: libatspi's state set asks the application again on every lookup when it may not cache
    // states, and clearing its cache to force a fresh read drops the element's interfaces and role with it.
    AtspiCalls calls(accessible_.get());
    const auto role = parts & lookRole ? calls.role() : AtspiCalls::Asked<quint32>();
    const auto states = parts & lookStates ? calls.states() : AtspiCalls::Asked<QList<quint32>>();
    const auto attributes = parts & lookAttributes ? calls.attributes() : AtspiCalls::Asked<QVariantMap>();
    calls.run(meanwhile);
    if (const auto answer = calls.answer(role))
        read.role = int(*answer);
    read.states = statesOf(calls.answer(states));
    read.attributes = calls.answer(attributes);
    return read;
}

std::optional<QString> AtspiElement::name() const
{
    if (accessible_)
        forget(accessible_.get(), ATSPI_CACHE_NAME);
    return readString(atspi_accessible_get_name);
}

std::optional<QString> AtspiElement::description() const
{
    if (accessible_)
        forget(accessible_.get(), ATSPI_CACHE_DESCRIPTION);
    return readString(atspi_accessible_get_description);
}

std::optional<QString> AtspiElement::readString(gchar* (*read)(AtspiAccessible*, GError**)) const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    auto text = takeString(read(accessible_.get(), error.out()));
    return error.isSet() ? std::nullopt : text;
}

std::optional<QStringList> AtspiElement::labelledByNames() const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    GArray* relations = atspi_accessible_get_relation_set(accessible_.get(), error.out());
    if (error.isSet()) {
        if (relations)
            g_array_free(relations, TRUE);
        return std::nullopt;
    }
    QStringList names;
    bool failed = false;
    for (guint i = 0; relations && i < relations->len; ++i) {
        auto relation = GRef<AtspiRelation>::adopt(g_array_index(relations, AtspiRelation*, i));
        if (failed || atspi_relation_get_relation_type(relation.get()) != ATSPI_RELATION_LABELLED_BY)
            continue;
        for (gint t = 0; t < atspi_relation_get_n_targets(relation.get()); ++t) {
            const AtspiElement target(GRef<AtspiAccessible>::adopt(atspi_relation_get_target(relation.get(), t)));
            const auto targetName = target.name();
            if (!targetName) {
                failed = true;
                break;
            }
            names.append(*targetName);
        }
    }
    if (relations)
        g_array_free(relations, TRUE);
    return failed ? std::nullopt : std::optional(names);
}

std::optional<QVariantMap> AtspiElement::attributes() const
{
    return look(lookAttributes).attributes;
}

std::optional<QList<AtspiElement>> AtspiElement::children(qint64 limit) const
{
    const std::optional<qint64> count = childCount();
    if (!count || *count > limit)
        return std::nullopt;
    QList<AtspiElement> result;
    for (qint64 i = 0; i < *count; ++i) {
        std::optional<AtspiElement> child = childAt(i);
        if (!child)
            return std::nullopt;
        if (*child)
            result.append(std::move(*child));
    }
    return result;
}

std::optional<qint64> AtspiElement::childCount() const
{
    if (!accessible_)
        return std::nullopt;
    forget(accessible_.get(), ATSPI_CACHE_CHILDREN);
    GErrorSlot error;
    const gint count = atspi_accessible_get_child_count(accessible_.get(), error.out());
    if (error.isSet() || count < 0)
        return std::nullopt;
    return count;
}

AtspiElement AtspiElement::child(qint64 index) const
{
    return childAt(index).value_or(AtspiElement());
}

std::optional<AtspiElement> AtspiElement::childAt(qint64 index) const
{
    if (!accessible_ || index < 0 || index > G_MAXINT)
        return std::nullopt;
    forget(accessible_.get(), ATSPI_CACHE_CHILDREN);
    GErrorSlot error;
    auto child = GRef<AtspiAccessible>::adopt(atspi_accessible_get_child_at_index(accessible_.get(), gint(index),
                                                                                  error.out()));
    if (error.isSet())
        return std::nullopt;
    return AtspiElement(std::move(child));
}

std::optional<QString> AtspiElement::accessibleId() const
{
    return readString(atspi_accessible_get_accessible_id);
}

int AtspiElement::actionCount() const
{
    if (!accessible_)
        return 0;
    auto action = GRef<AtspiAction>::adopt(atspi_accessible_get_action_iface(accessible_.get()));
    if (!action)
        return 0;
    GErrorSlot error;
    const gint count = atspi_action_get_n_actions(action.get(), error.out());
    return error.isSet() || count < 0 ? 0 : count;
}

std::optional<QString> AtspiElement::actionKeyBinding(int index) const
{
    if (!accessible_ || index < 0)
        return std::nullopt;
    auto action = GRef<AtspiAction>::adopt(atspi_accessible_get_action_iface(accessible_.get()));
    if (!action)
        return std::nullopt;
    GErrorSlot error;
    auto keys = takeString(atspi_action_get_key_binding(action.get(), index, error.out()));
    return error.isSet() ? std::nullopt : keys;
}

bool AtspiElement::doAction(int index) const
{
    if (!accessible_ || index < 0)
        return false;
    auto action = GRef<AtspiAction>::adopt(atspi_accessible_get_action_iface(accessible_.get()));
    if (!action)
        return false;
    GErrorSlot error;
    const bool done = atspi_action_do_action(action.get(), index, error.out());
    return done && !error.isSet();
}

bool AtspiElement::hasText() const
{
    GRef<AtspiText> text;
    return accessible_ && textOf(accessible_.get(), text);
}

std::optional<qint64> AtspiElement::characterCount() const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    const auto counted = askOnce(accessible_.get(), [](AtspiCalls& calls) { return calls.count(); });
    if (!counted || *counted < 0)
        return std::nullopt;
    return counted;
}

std::optional<QString> AtspiElement::text(qint64 start, qint64 end) const
{
    GRef<AtspiText> text;
    if (!accessible_ || start < 0 || end < start || end > G_MAXINT || !textOf(accessible_.get(), text))
        return std::nullopt;
    // An explicit end: some toolkits answer "" for the open end -1.
    return askOnce(accessible_.get(), [start, end](AtspiCalls& calls) { return calls.text(start, end); });
}

std::optional<TextOffsets::UnitRange> AtspiElement::selection() const
{
    return textState().selection;
}

std::optional<qint64> AtspiElement::caret() const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    const auto at = askOnce(accessible_.get(), [](AtspiCalls& calls) { return calls.caret(); });
    if (!at || *at < 0)
        return std::nullopt;
    return at;
}

bool AtspiElement::select(TextOffsets::UnitRange range, std::optional<qint64> selections) const
{
    GRef<AtspiText> text;
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT
        || !textOf(accessible_.get(), text))
        return false;
    if (!selections)
        selections = askOnce(accessible_.get(), [](AtspiCalls& calls) { return calls.selectionCount(); });
    return change(Change::selection(range, selections)) == ValueWrite::taken;
}

ValueWrite AtspiElement::change(const Change& change) const
{
    if (!accessible_)
        return ValueWrite::refused;
    AtspiCalls calls(accessible_.get());
    const auto done = changeCalls(calls, change);
    if (!done)
        return ValueWrite::refused;
    calls.run();
    return answerTo(calls, *done);
}

std::optional<QList<AtspiElement::Run>> AtspiElement::attributeRuns(qint64 count) const
{
    GRef<AtspiText> text;
    if (!accessible_ || count < 0 || count > G_MAXINT || !textOf(accessible_.get(), text))
        return std::nullopt;
    QList<Run> runs;
    if (!readRuns(text.get(), 0, count, runs))
        return std::nullopt;
    return runs;
}

std::optional<QRect> AtspiElement::endsExtents(TextOffsets::UnitRange range, qint64 count) const
{
    GRef<AtspiText> text;
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > count || count > G_MAXINT
        || !textOf(accessible_.get(), text))
        return std::nullopt;
    // An empty range has no extents in every toolkit; the caret stands at the left edge of the character after it,
    // or at the right edge of the last one.
    const bool caret = range.start == range.end;
    const bool atEnd = caret && range.start > 0 && range.start >= count;
    const qint64 first = atEnd ? range.start - 1 : range.start;
    const qint64 last = caret ? first : range.end - 1;
    AtspiCalls calls(accessible_.get());
    const auto firstBox = calls.characterExtents(first);
    const auto lastBox = last != first ? calls.characterExtents(last) : firstBox;
    calls.run();
    const std::optional<QRect> from = calls.answer(firstBox);
    if (!caret)
        return boxOfEnds(from, calls.answer(lastBox));
    if (!from || from->width() < 0 || from->height() <= 0)
        return std::nullopt;
    return QRect(atEnd ? from->x() + from->width() : from->x(), from->y(), 0, from->height());
}

std::optional<QRect> AtspiElement::boxOfEnds(const std::optional<QRect>& first, const std::optional<QRect>& last)
{
    const auto shown = [](const std::optional<QRect>& box) { return box && box->width() >= 0 && box->height() > 0; };
    if (!shown(first) && !shown(last))
        return std::nullopt;
    const QRect a = shown(first) ? *first : *last;
    const QRect b = shown(last) ? *last : a;
    // Not QRect::united, which drops a rectangle without width: a character may have none (a line's end).
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int right = std::max(a.x() + a.width(), b.x() + b.width());
    const int bottom = std::max(a.y() + a.height(), b.y() + b.height());
    return QRect(left, top, right - left, bottom - top);
}

AtspiElement::TextState AtspiElement::textState(std::optional<Lead> lead, int parts,
                                                const std::function<void()>& meanwhile) const
{
    // Firefox fills in an object's text for the clients only once one has asked for it, and answers that first
    // question as an empty text without a caret. No text of a box reads so once it has answered: ask again.
    return answered(askTextState(lead, parts, meanwhile), lead, parts);
}

std::pair<ValueWrite, AtspiElement::TextState> AtspiElement::changeThenLook(const Change& change,
                                                                            std::optional<Lead> lead, int parts) const
{
    ValueWrite took = ValueWrite::refused;
    TextState state = askTextState(lead, parts, {}, &change, &took);
    return {took, answered(std::move(state), lead, parts)};
}

AtspiElement::TextState AtspiElement::answered(TextState first, std::optional<Lead> lead, int parts) const
{
    TextState state = std::move(first);
    for (int retry = 0; retry < unansweredRetries && unanswered(state); ++retry) {
        QThread::msleep(unansweredPauseMs);
        state = askTextState(lead, parts, {});
    }
    return state;
}

std::optional<QString> AtspiElement::wholeTextOf(const TextState& state, OffsetUnit unit)
{
    if (!state.lead || !state.count || TextOffsets::length(*state.lead, unit) != *state.count)
        return std::nullopt;
    return state.lead;
}

bool AtspiElement::unanswered(const TextState& state)
{
    return state.selections == 0 && !state.caret && state.count == 0;
}

AtspiElement::TextState AtspiElement::askTextState(std::optional<Lead> lead, int parts,
                                                   const std::function<void()>& meanwhile, const Change* change,
                                                   ValueWrite* took) const
{
    TextState state;
    GRef<AtspiText> text;
    if (took)
        *took = ValueWrite::refused;
    if (!accessible_) {
        if (meanwhile)
            meanwhile();
        return state;
    }
    if (!textOf(accessible_.get(), text)) {
        if (change) {
            const ValueWrite done = this->change(*change);
            if (took)
                *took = done;
        }
        // No text: what else was asked for is read all the same.
        if (const int asked = parts & (lookRole | lookStates | lookAttributes)) {
            Look read = look(asked, meanwhile);
            state.role = read.role;
            state.states = read.states;
            state.attributes = std::move(read.attributes);
        } else if (meanwhile) {
            meanwhile();
        }
        return state;
    }
    if (!(parts & (lookSelection | lookText)))
        parts |= lookSelection | lookText;
    if (lead && (lead->units < 0 || lead->units > G_MAXINT || !(parts & lookText)))
        lead.reset();
    // What may be asked of any toolkit goes in the first batch; the start of the text and the selection's range
    // only once the count and the number of selections are known, in a second: a range past the end of a text,
    // or the range of a selection that is not there, is answered by some toolkits with an exception escaping
    // their loop or a read past their string.
    AtspiCalls calls(accessible_.get());
    const auto changed = change ? changeCalls(calls, *change) : std::nullopt;
    const bool selected = parts & lookSelection;
    const auto selections = selected ? calls.selectionCount() : AtspiCalls::Asked<qint64>();
    const auto caret = selected ? calls.caret() : AtspiCalls::Asked<qint64>();
    const auto count = parts & lookText ? calls.count() : AtspiCalls::Asked<qint64>();
    const auto role = parts & lookRole ? calls.role() : AtspiCalls::Asked<quint32>();
    const auto states = parts & lookStates ? calls.states() : AtspiCalls::Asked<QList<quint32>>();
    const auto attributes = parts & lookAttributes ? calls.attributes() : AtspiCalls::Asked<QVariantMap>();
    const FirstRunAsked runs = parts & lookRuns ? FirstRunAsked(calls) : FirstRunAsked();
    calls.run(meanwhile);
    state.firstRun = runs.read(calls);
    if (took)
        *took = changed ? answerTo(calls, *changed) : ValueWrite::refused;
    if (const auto answer = calls.answer(role))
        state.role = int(*answer);
    state.states = statesOf(calls.answer(states));
    state.attributes = calls.answer(attributes);
    state.selections = calls.answer(selections);
    const std::optional<qint64> caretAt = calls.answer(caret);
    const std::optional<qint64> countAt = calls.answer(count);
    if (caretAt && *caretAt >= 0)
        state.caret = caretAt;
    if (countAt && *countAt >= 0)
        state.count = countAt;
    const bool oneSelection = state.selections == 1;
    if (state.selections == 0 && state.caret)
        state.selection = TextOffsets::UnitRange{*state.caret, *state.caret};
    const qint64 leadEnd = lead && state.count ? std::min(lead->units, *state.count) : 0;
    if (!oneSelection && leadEnd == 0) {
        if (lead && state.count == 0)
            state.lead = QString();
        return state;
    }
    // The second batch: within the count the application gave, and of a selection it says it has.
    AtspiCalls after(accessible_.get());
    const auto range = oneSelection ? after.selection(0) : AtspiCalls::Asked<TextOffsets::UnitRange>();
    const auto start = leadEnd > 0 ? after.text(0, leadEnd) : AtspiCalls::Asked<QString>();
    after.run();
    if (auto value = after.answer(start); value && TextOffsets::length(*value, lead->unit) == leadEnd)
        state.lead = std::move(value);
    const auto selection = after.answer(range);
    if (selection && selection->start >= 0 && selection->end >= selection->start)
        state.selection = selection;
    return state;
}

namespace {

// The whole text asked to the open end together with the character count. Some toolkits answer nothing for the
// open end: an answer whose length disagrees with the count is asked again up to the count.
struct WholeText {
    WholeText() = default; // nothing asked
    explicit WholeText(AtspiCalls& calls) : count(calls.count()), whole(calls.text(0, -1)) {}
    // The count and the text, once the calls ran.
    std::optional<std::pair<qint64, QString>> read(const AtspiCalls& calls, const AtspiElement& element,
                                                   OffsetUnit unit) const
    {
        const auto counted = calls.answer(count);
        if (!counted || *counted < 0)
            return std::nullopt;
        auto value = calls.answer(whole);
        if (!value || TextOffsets::length(*value, unit) != *counted)
            value = element.text(0, *counted);
        if (!value)
            return std::nullopt;
        return std::pair(*counted, std::move(*value));
    }

    AtspiCalls::Asked<qint64> count;
    AtspiCalls::Asked<QString> whole;
};

} // namespace

std::optional<QString> AtspiElement::wholeText(OffsetUnit unit) const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    AtspiCalls calls(accessible_.get());
    const WholeText asked(calls);
    calls.run();
    auto read = asked.read(calls, *this, unit);
    return read ? std::optional<QString>(std::move(read->second)) : std::nullopt;
}

std::optional<AtspiElement::Attributed> AtspiElement::attributedText(
    OffsetUnit unit, const std::optional<QString>& whole, const std::optional<TextState::FirstRun>& firstRun) const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    AtspiCalls calls(accessible_.get());
    // The first run and the defaults come from the look when it read them with the whole text.
    const bool known = whole && firstRun;
    const WholeText asked = whole ? WholeText() : WholeText(calls);
    const FirstRunAsked runs = known ? FirstRunAsked() : FirstRunAsked(calls);
    if (!known)
        calls.run();
    auto read = whole ? std::optional(std::pair(TextOffsets::length(*whole, unit), *whole))
                      : asked.read(calls, *this, unit);
    if (!read || read->first > G_MAXINT)
        return std::nullopt;
    const qint64 count = read->first;
    const std::optional<TextState::FirstRun> first = known ? firstRun : runs.read(calls);
    Attributed result{std::move(read->second), {}, known ? firstRun->defaults : runs.defaultsRead(calls)};
    if (count == 0)
        return result;
    if (!first)
        return std::nullopt;
    result.runs.append(keptRun(0, count, first->end, first->attributes));
    if (!readRuns(text.get(), result.runs.last().range.end, count, result.runs))
        return std::nullopt;
    return result;
}

bool AtspiElement::hasEditableText() const
{
    if (!accessible_)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    return bool(editable);
}

bool AtspiElement::setContents(const QString& text) const
{
    // Asked whether or not the element lists the interface for editing: some bridges take it all the same.
    return change(Change::contents(text)) == ValueWrite::taken;
}

std::optional<AtspiElement::InsertLength> AtspiElement::insertLengthOf(const std::optional<QString>& toolkit)
{
    if (!toolkit)
        return std::nullopt;
    if (*toolkit == QLatin1String("Qt"))
        return InsertLength::utf16Units;
    for (const char* bytes : {"gtk", "GTK", "Chromium", "Gecko"})
        if (*toolkit == QLatin1String(bytes))
            return InsertLength::utf8Bytes;
    return std::nullopt;
}

bool AtspiElement::replace(TextOffsets::UnitRange range, const QString& text) const
{
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    if (!editable)
        return false;
    const auto counted = insertLengthOf(toolkit());
    if (!counted)
        return false;
    const QByteArray utf8 = text.toUtf8();
    const qint64 length = *counted == InsertLength::utf16Units ? text.size() : utf8.size();
    if (length > G_MAXINT)
        return false;
    // Each a change of the text, laid out and told to every listener on the bus.
    GErrorSlot error;
    if (range.end > range.start
        && (!atspi_editable_text_delete_text(editable.get(), gint(range.start), gint(range.end), error.out())
            || error.isSet()))
        return false;
    const bool inserted = text.isEmpty()
        || atspi_editable_text_insert_text(editable.get(), gint(range.start), utf8.constData(), gint(length),
                                           error.out());
    return inserted && !error.isSet();
}

} // namespace mendra
