/*
 * Wraps one accessible object of another application in calls to libatspi, turning GLib results
 * into Qt values. Each call starts from the held reference, fetches the text, action or
 * editable-text interface it needs, and gives up with an empty optional, false or zero when the
 * object, the interface or the answer is missing. Text offsets pass through in the toolkit's own
 * unit, which unitOf derives from the toolkit name. References and containers handed over by the
 * library are released on the failure paths as well.
 */
#include "AtspiElement.h"

#include <atspi/atspi.h>

namespace mendra {

namespace {

// The holder keeps the reference and the returned pointer only borrows it, so the holder must live
// as long as the pointer is used. Null means that the object has no text interface.
AtspiText* textOf(AtspiAccessible* accessible, GRef<AtspiText>& holder)
{
    holder = GRef<AtspiText>::adopt(atspi_accessible_get_text_iface(accessible));
    return holder.get();
}

// Takes over the caller's reference to the table. Keys and values are copied into QStrings before
// it is dropped; a null table gives an empty map, so callers must check for errors first.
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

} // namespace

ElementId AtspiElement::id() const
{
    if (!accessible_)
        return {};
    // This parent is the AtspiObject base embedded in the struct, not the parent in the
    // accessibility tree. The bus name and the path together form the id, and either one is empty
    // when it is missing.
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
    // The upper bound keeps the cast from turning negative: 4294967295 would become -1.
    if (error.isSet() || pid == 0 || pid > 0x7fffffffU)
        return std::nullopt;
    return qint32(pid);
}

std::optional<QString> AtspiElement::toolkit() const
{
    if (!accessible_)
        return std::nullopt;
    // The toolkit is a property of the application's root object; other objects need not answer it.
    GErrorSlot error;
    auto application = GRef<AtspiAccessible>::adopt(atspi_accessible_get_application(accessible_.get(), error.out()));
    // Without an application object the element itself is asked.
    if (!application)
        application = accessible_;
    return takeString(atspi_accessible_get_toolkit_name(application.get(), error.out()));
}

OffsetUnit AtspiElement::unitOf(const std::optional<QString>& toolkit)
{
    // An unknown toolkit counts in code points. The choice matters beyond U+FFFF: U+1F600 is two
    // units in UTF-16 but one code point.
    return toolkit && toolkit->compare(QLatin1String("Qt"), Qt::CaseInsensitive) == 0 ? OffsetUnit::utf16
                                                                                       : OffsetUnit::codePoint;
}

std::optional<int> AtspiElement::role() const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    const AtspiRole role = atspi_accessible_get_role(accessible_.get(), error.out());
    // The error decides, since the returned role alone can't tell a failed call from a real
    // answer.
    if (error.isSet())
        return std::nullopt;
    return int(role);
}

std::optional<AtspiStates> AtspiElement::states() const
{
    if (!accessible_)
        return std::nullopt;
    // libatspi may answer from its cache, so the cache is cleared before the read to get the
    // current states.
    atspi_accessible_clear_cache(accessible_.get());
    auto set = GRef<AtspiStateSet>::adopt(atspi_accessible_get_state_set(accessible_.get()));
    // A failed read comes back as a set holding only "defunct".
    if (!set || atspi_state_set_contains(set.get(), ATSPI_STATE_DEFUNCT))
        return std::nullopt;
    AtspiStates states;
    GArray* list = atspi_state_set_get_states(set.get());
    for (guint i = 0; list && i < list->len; ++i) {
        const int state = g_array_index(list, AtspiStateType, i);
        // State n becomes bit n, so state 5 sets 0x20. Shifting a 64-bit value by 64 or more, or
        // by a negative count, is undefined, hence the range check.
        if (state >= 0 && state < 64)
            states.bits |= quint64(1) << state;
    }
    if (list)
        g_array_free(list, TRUE);
    return states;
}

std::optional<QString> AtspiElement::name() const
{
    return readString(atspi_accessible_get_name);
}

std::optional<QString> AtspiElement::description() const
{
    return readString(atspi_accessible_get_description);
}

// Shared by the getters that take an accessible and an error slot. A reported error wins over
// whatever string came back with it.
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
    // The loop goes on after a failure, so that the reference to each remaining relation is still
    // adopted and released; only the reading of names stops.
    for (guint i = 0; relations && i < relations->len; ++i) {
        auto relation = GRef<AtspiRelation>::adopt(g_array_index(relations, AtspiRelation*, i));
        if (failed || atspi_relation_get_relation_type(relation.get()) != ATSPI_RELATION_LABELLED_BY)
            continue;
        for (gint t = 0; t < atspi_relation_get_n_targets(relation.get()); ++t) {
            const AtspiElement target(GRef<AtspiAccessible>::adopt(atspi_relation_get_target(relation.get(), t)));
            const auto targetName = target.name();
            // One unreadable label fails the whole read, so callers never get a partial list that
            // looks complete.
            if (!targetName) {
                failed = true;
                break;
            }
            names.append(*targetName);
        }
    }
    if (relations)
        g_array_free(relations, TRUE);
    // An object without labels gives an empty list, which is distinct from the empty optional of a
    // failed read.
    return failed ? std::nullopt : std::optional(names);
}

std::optional<QVariantMap> AtspiElement::attributes() const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    GHashTable* table = atspi_accessible_get_attributes(accessible_.get(), error.out());
    // Checked before takeMap, which would turn a null table from a failed call into an empty map
    // and hide the failure.
    if (error.isSet()) {
        if (table)
            g_hash_table_unref(table);
        return std::nullopt;
    }
    return takeMap(table);
}

std::optional<QList<AtspiElement>> AtspiElement::children() const
{
    if (!accessible_)
        return std::nullopt;
    GErrorSlot error;
    const gint count = atspi_accessible_get_child_count(accessible_.get(), error.out());
    if (error.isSet() || count < 0)
        return std::nullopt;
    QList<AtspiElement> result;
    for (gint i = 0; i < count; ++i) {
        auto child = GRef<AtspiAccessible>::adopt(atspi_accessible_get_child_at_index(accessible_.get(), i, error.out()));
        if (error.isSet())
            return std::nullopt;
        // A null child without an error is left out, so positions in the result can differ from
        // the toolkit's child indexes. An error on any child drops the whole list.
        if (child)
            result.append(AtspiElement(std::move(child)));
    }
    return result;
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
    // A failed count and an object without actions both give 0, so a loop over the actions simply
    // does nothing.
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
    // Both must hold: the call reports success and no error was set.
    return done && !error.isSet();
}

bool AtspiElement::hasText() const
{
    GRef<AtspiText> text;
    // textOf runs only for a non-null object; the interface is released again on return.
    return accessible_ && textOf(accessible_.get(), text);
}

std::optional<qint64> AtspiElement::characterCount() const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    GErrorSlot error;
    const gint count = atspi_text_get_character_count(text.get(), error.out());
    if (error.isSet() || count < 0)
        return std::nullopt;
    // Counted in the toolkit's unit, the same one that text, select and attributeRuns take their
    // offsets in.
    return count;
}

std::optional<QString> AtspiElement::text(qint64 start, qint64 end) const
{
    GRef<AtspiText> text;
    // The numeric checks come before textOf, so a bad range never reaches the toolkit. With start
    // at most end, the bound on end makes both casts to gint fit.
    if (!accessible_ || start < 0 || end < start || end > G_MAXINT || !textOf(accessible_.get(), text))
        return std::nullopt;
    GErrorSlot error;
    // An explicit end: some toolkits answer "" for the open end -1.
    auto result = takeString(atspi_text_get_text(text.get(), gint(start), gint(end), error.out()));
    return error.isSet() ? std::nullopt : result;
}

std::optional<TextOffsets::UnitRange> AtspiElement::selection() const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    GErrorSlot error;
    const gint selections = atspi_text_get_n_selections(text.get(), error.out());
    // Several selections can't be told as one range, so they count as unreadable.
    if (error.isSet() || selections < 0 || selections > 1)
        return std::nullopt;
    // No selection becomes an empty range at the caret: a caret at 7 gives {7, 7}. If the caret
    // can't be read either, there is no answer.
    if (selections == 0) {
        const auto at = caret();
        return at ? std::optional<TextOffsets::UnitRange>({*at, *at}) : std::nullopt;
    }
    AtspiRange* range = atspi_text_get_selection(text.get(), 0, error.out());
    if (error.isSet() || !range) {
        g_free(range);
        return std::nullopt;
    }
    // Copied out before the range is freed; the checks below work on the copy.
    const TextOffsets::UnitRange result{range->start_offset, range->end_offset};
    g_free(range);
    // A reversed or negative range is refused rather than swapped, so callers can rely on 0 <=
    // start <= end.
    if (result.start < 0 || result.end < result.start)
        return std::nullopt;
    return result;
}

std::optional<qint64> AtspiElement::caret() const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    GErrorSlot error;
    const gint caret = atspi_text_get_caret_offset(text.get(), error.out());
    // A negative offset is no position in the text and counts as no caret.
    if (error.isSet() || caret < 0)
        return std::nullopt;
    return caret;
}

bool AtspiElement::select(TextOffsets::UnitRange range) const
{
    GRef<AtspiText> text;
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT
        || !textOf(accessible_.get(), text))
        return false;
    GErrorSlot error;
    // An empty range is a caret move and goes through the caret call; the selection calls further
    // down see only ranges with at least one unit.
    if (range.start == range.end) {
        // A caret: drop any selection first, as some toolkits keep it when only the caret moves.
        const gint selections = atspi_text_get_n_selections(text.get(), error.out());
        if (!error.isSet() && selections > 0)
            atspi_text_remove_selection(text.get(), 0, error.out());
        const bool moved = atspi_text_set_caret_offset(text.get(), gint(range.start), error.out());
        return moved && !error.isSet();
    }
    const gint selections = atspi_text_get_n_selections(text.get(), error.out());
    if (error.isSet())
        return false;
    // set_selection works where add_selection is refused or never answered (GTK 4), so it goes first.
    const bool done = selections > 0
        ? atspi_text_set_selection(text.get(), 0, gint(range.start), gint(range.end), error.out())
        : atspi_text_add_selection(text.get(), gint(range.start), gint(range.end), error.out());
    return done && !error.isSet();
}

// The runs come back in order, without gaps or overlaps, and cover 0 to count exactly; a count of
// 0 gives an empty list. An error in any run drops them all.
std::optional<QList<AtspiElement::Run>> AtspiElement::attributeRuns(qint64 count) const
{
    GRef<AtspiText> text;
    if (!accessible_ || count < 0 || count > G_MAXINT || !textOf(accessible_.get(), text))
        return std::nullopt;
    QList<Run> runs;
    qint64 offset = 0;
    while (offset < count) {
        GErrorSlot error;
        gint start = 0;
        gint end = 0;
        // FALSE leaves the box's default attributes out of the run. The reported start is not
        // used: each run is recorded from the offset that was asked for, so a toolkit that answers
        // an earlier start causes no overlap.
        GHashTable* table = atspi_text_get_attribute_run(text.get(), gint(offset), FALSE, &start, &end, error.out());
        if (error.isSet()) {
            if (table)
                g_hash_table_unref(table);
            return std::nullopt;
        }
        QVariantMap attributes = takeMap(table);
        // Some toolkits answer a run that does not move past the offset (Qt line edits: an empty run; GTK
        // entries after an emoji: the previous run again); its attributes then hold to the end.
        const qint64 runEnd = end > offset ? std::min<qint64>(end, count) : count;
        runs.append({{offset, runEnd}, std::move(attributes)});
        // This grows on every pass, which ends the loop. With count 10, an answer ending at 4
        // records 0 to 4; if the question at 4 is answered with 4 again, the rest is recorded as 4
        // to 10.
        offset = runEnd;
    }
    return runs;
}

std::optional<QRect> AtspiElement::extents(TextOffsets::UnitRange range, qint64 count) const
{
    GRef<AtspiText> text;
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT
        || !textOf(accessible_.get(), text))
        return std::nullopt;
    GErrorSlot error;
    AtspiRect* rect = nullptr;
    bool atEnd = false;
    if (range.start < range.end) {
        rect = atspi_text_get_range_extents(text.get(), gint(range.start), gint(range.end), ATSPI_COORD_TYPE_SCREEN,
                                            error.out());
    } else {
        // An empty range has no extents in every toolkit; the caret stands at the left edge of the character
        // after it, or at the right edge of the last one.
        atEnd = range.start > 0 && range.start >= count;
        // With count 5, a caret at 5 asks for character 4, and a caret at 2 asks for character 2.
        // In an empty text the offset stays 0, as there is no character before it to ask for.
        const qint64 offset = atEnd ? range.start - 1 : range.start;
        rect = atspi_text_get_character_extents(text.get(), gint(offset), ATSPI_COORD_TYPE_SCREEN, error.out());
    }
    if (error.isSet() || !rect) {
        g_free(rect);
        return std::nullopt;
    }
    QRect result(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    // The caret becomes a rectangle of zero width and full height: a last character at x 100, 8
    // wide, puts it at 108, while any other caret keeps its character's x.
    if (range.start == range.end)
        result = QRect(atEnd ? result.x() + result.width() : result.x(), result.y(), 0, result.height());
    return result;
}

bool AtspiElement::hasEditableText() const
{
    if (!accessible_)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    // Tells only that the interface is there; no edit is tried.
    return bool(editable);
}

bool AtspiElement::setContents(const QString& text) const
{
    if (!accessible_)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    if (!editable)
        return false;
    GErrorSlot error;
    // The temporary UTF-8 array lives until the end of this full expression, so its pointer stays
    // valid throughout the call.
    const bool done = atspi_editable_text_set_text_contents(editable.get(), text.toUtf8().constData(), error.out());
    return done && !error.isSet();
}

// Deletes the range, then inserts at its start, which the deletion leaves in place. The offsets
// are in the toolkit's unit, as in select.
bool AtspiElement::replace(TextOffsets::UnitRange range, const QString& text) const
{
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    if (!editable)
        return false;
    // The two lengths differ as soon as the text leaves ASCII: "é" in composed form is 2 bytes but
    // 1 UTF-16 unit.
    const QByteArray utf8 = text.toUtf8();
    // The insert length is UTF-8 bytes for GTK and UTF-16 units for Qt; either wrong one corrupts the text.
    const qint64 length = unit() == OffsetUnit::utf16 ? text.size() : utf8.size();
    if (length > G_MAXINT)
        return false;
    GErrorSlot error;
    // An empty range skips the deletion and makes this a plain insertion. A failed deletion
    // returns before the insertion, so the new text is never put in beside the old.
    if (range.end > range.start
        && (!atspi_editable_text_delete_text(editable.get(), gint(range.start), gint(range.end), error.out())
            || error.isSet()))
        return false;
    // Empty text needs no insertion, so the call is then a plain deletion; with an empty range as
    // well, it succeeds without editing anything.
    const bool inserted = text.isEmpty()
        || atspi_editable_text_insert_text(editable.get(), gint(range.start), utf8.constData(), gint(length),
                                           error.out());
    return inserted && !error.isSet();
}

} // namespace mendra
