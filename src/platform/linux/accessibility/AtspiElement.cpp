#include "accessibility/AtspiElement.h"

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

const char* const accessibleInterface = "org.a11y.atspi.Accessible";
const char* const textInterface = "org.a11y.atspi.Text";
const char* const editableTextInterface = "org.a11y.atspi.EditableText";

// Calls to an accessible's application made on its connection directly: all are sent first, then all answers
// are awaited, each within the messaging timeout in force. A call that fails, times out or is answered with an
// error has no answer.
class Calls {
public:
    explicit Calls(AtspiAccessible* accessible)
    {
        const AtspiObject& object = accessible->parent;
        if (object.app && object.app->bus && object.app->bus_name && object.path) {
            bus_ = static_cast<DBusConnection*>(object.app->bus);
            destination_ = object.app->bus_name;
            path_ = object.path;
        }
    }
    ~Calls()
    {
        for (DBusMessage* message : std::as_const(calls_))
            if (message)
                dbus_message_unref(message);
        for (DBusMessage* message : std::as_const(answers_))
            if (message)
                dbus_message_unref(message);
    }
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;

    // A method whose arguments `append` adds; its index among the calls.
    int method(const char* interface, const char* member, const std::function<bool(DBusMessage*)>& append)
    {
        DBusMessage* message = bus_ ? dbus_message_new_method_call(destination_, path_, interface, member) : nullptr;
        if (message && !append(message)) {
            dbus_message_unref(message);
            message = nullptr;
        }
        calls_.append(message);
        return int(calls_.size() - 1);
    }
    // A method with `int32` arguments.
    int method(const char* interface, const char* member, std::initializer_list<dbus_int32_t> arguments = {})
    {
        return method(interface, member, [arguments](DBusMessage* message) {
            for (dbus_int32_t argument : arguments)
                if (!dbus_message_append_args(message, DBUS_TYPE_INT32, &argument, DBUS_TYPE_INVALID))
                    return false;
            return true;
        });
    }
    // Every property of `interface` at once.
    int properties(const char* interface)
    {
        return method("org.freedesktop.DBus.Properties", "GetAll", [interface](DBusMessage* message) {
            return dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
        });
    }
    int property(const char* interface, const char* name)
    {
        return method("org.freedesktop.DBus.Properties", "Get", [interface, name](DBusMessage* message) {
            return dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                            DBUS_TYPE_INVALID);
        });
    }

    // `meanwhile` runs once the calls are sent, while the application answers.
    void run(const std::function<void()>& meanwhile = {})
    {
        const int timeout = MessagingTimeout::currentMs();
        QList<DBusPendingCall*> pending(calls_.size(), nullptr);
        for (qsizetype i = 0; i < calls_.size(); ++i)
            if (calls_[i] && !dbus_connection_send_with_reply(bus_, calls_[i], &pending[i], timeout))
                pending[i] = nullptr;
        if (bus_)
            dbus_connection_flush(bus_);
        if (meanwhile)
            meanwhile();
        answers_.fill(nullptr, calls_.size());
        for (qsizetype i = 0; i < calls_.size(); ++i) {
            if (!pending[i])
                continue;
            dbus_pending_call_block(pending[i]);
            DBusMessage* answer = dbus_pending_call_steal_reply(pending[i]);
            dbus_pending_call_unref(pending[i]);
            if (answer && dbus_message_get_type(answer) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
                dbus_message_unref(answer);
                answer = nullptr;
            }
            answers_[i] = answer;
        }
    }

    std::optional<qint64> integer(int index) const { return answer<dbus_int32_t>(index, DBUS_TYPE_INT32); }
    std::optional<bool> boolean(int index) const
    {
        const auto value = answer<dbus_bool_t>(index, DBUS_TYPE_BOOLEAN);
        return value ? std::optional<bool>(*value != FALSE) : std::nullopt;
    }
    std::optional<quint32> word(int index) const { return answer<dbus_uint32_t>(index, DBUS_TYPE_UINT32); }
    std::optional<QString> string(int index) const
    {
        const auto value = answer<const char*>(index, DBUS_TYPE_STRING);
        return value ? std::optional<QString>(QString::fromUtf8(*value ? *value : "")) : std::nullopt;
    }
    // An array of uint32.
    std::optional<QList<quint32>> words(int index) const
    {
        DBusMessageIter it;
        DBusMessageIter items;
        if (!first(index, it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
            return std::nullopt;
        QList<quint32> words;
        dbus_message_iter_recurse(&it, &items);
        while (const auto word = next<dbus_uint32_t>(items, DBUS_TYPE_UINT32))
            words.append(*word);
        return words;
    }
    // An int32 property.
    std::optional<qint64> integerProperty(int index) const
    {
        DBusMessageIter it;
        DBusMessageIter inner;
        if (!first(index, it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT)
            return std::nullopt;
        dbus_message_iter_recurse(&it, &inner);
        return next<dbus_int32_t>(inner, DBUS_TYPE_INT32);
    }
    // The int32 properties among all of an interface's (a{sv}).
    std::optional<QHash<QString, qint64>> integerProperties(int index) const
    {
        DBusMessageIter it;
        DBusMessageIter entries;
        if (!first(index, it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
            return std::nullopt;
        QHash<QString, qint64> read;
        dbus_message_iter_recurse(&it, &entries);
        while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry;
            DBusMessageIter value;
            dbus_message_iter_recurse(&entries, &entry);
            const auto key = next<const char*>(entry, DBUS_TYPE_STRING);
            if (!key || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT)
                return std::nullopt;
            dbus_message_iter_recurse(&entry, &value);
            if (const auto number = next<dbus_int32_t>(value, DBUS_TYPE_INT32))
                read.insert(QString::fromUtf8(*key), *number);
            dbus_message_iter_next(&entries);
        }
        return read;
    }
    bool answered(int index) const { return index >= 0 && index < answers_.size() && answers_[index]; }
    // Two int32 answers, as a range.
    std::optional<TextOffsets::UnitRange> range(int index) const
    {
        DBusMessageIter it;
        if (!first(index, it))
            return std::nullopt;
        return rangeAt(it);
    }
    // A map of strings (a{ss}).
    std::optional<QVariantMap> map(int index) const
    {
        DBusMessageIter it;
        return first(index, it) ? mapAt(it) : std::nullopt;
    }
    // An attribute run: the attributes (a{ss}), then its start and end.
    std::optional<std::pair<QVariantMap, TextOffsets::UnitRange>> attributeRun(int index) const
    {
        DBusMessageIter it;
        if (!first(index, it))
            return std::nullopt;
        auto attributes = mapAt(it);
        if (!attributes)
            return std::nullopt;
        const auto range = rangeAt(it);
        if (!range)
            return std::nullopt;
        return std::pair(std::move(*attributes), *range);
    }

private:
    bool first(int index, DBusMessageIter& it) const
    {
        return index >= 0 && index < answers_.size() && answers_[index]
            && dbus_message_iter_init(answers_[index], &it);
    }
    // The basic value at the iterator when it has that type, and the iterator moved past it.
    template <typename T>
    static std::optional<T> next(DBusMessageIter& it, int type)
    {
        if (dbus_message_iter_get_arg_type(&it) != type)
            return std::nullopt;
        T value{};
        dbus_message_iter_get_basic(&it, &value);
        dbus_message_iter_next(&it);
        return value;
    }
    template <typename T>
    std::optional<T> answer(int index, int type) const
    {
        DBusMessageIter it;
        return first(index, it) ? next<T>(it, type) : std::nullopt;
    }
    static std::optional<QVariantMap> mapAt(DBusMessageIter& it)
    {
        if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
            return std::nullopt;
        QVariantMap map;
        DBusMessageIter entries;
        dbus_message_iter_recurse(&it, &entries);
        while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry;
            dbus_message_iter_recurse(&entries, &entry);
            const auto key = next<const char*>(entry, DBUS_TYPE_STRING);
            const auto value = next<const char*>(entry, DBUS_TYPE_STRING);
            if (!key || !value)
                return std::nullopt;
            map.insert(QString::fromUtf8(*key), QString::fromUtf8(*value));
            dbus_message_iter_next(&entries);
        }
        dbus_message_iter_next(&it);
        return map;
    }
    static std::optional<TextOffsets::UnitRange> rangeAt(DBusMessageIter& it)
    {
        const auto start = next<dbus_int32_t>(it, DBUS_TYPE_INT32);
        const auto end = next<dbus_int32_t>(it, DBUS_TYPE_INT32);
        if (!start || !end)
            return std::nullopt;
        return TextOffsets::UnitRange{*start, *end};
    }

    DBusConnection* bus_ = nullptr;
    const char* destination_ = nullptr;
    const char* path_ = nullptr;
    QList<DBusMessage*> calls_;
    QList<DBusMessage*> answers_;
};

// One call, its answer read by `read` (a reader of Calls).
template <typename Read>
auto askOnce(AtspiAccessible* accessible, const std::function<int(Calls&)>& add, Read read)
{
    Calls calls(accessible);
    const int index = add(calls);
    calls.run();
    return std::invoke(read, calls, index);
}

// The run read at `offset`, within [offset, count). Some toolkits answer a run that does not move past the offset
// (Qt line edits: an empty run; GTK entries after an emoji: the previous run again); its attributes then hold to
// the end.
AtspiElement::Run keptRun(qint64 offset, qint64 count, qint64 end, QVariantMap attributes)
{
    const qint64 runEnd = end > offset ? std::min<qint64>(end, count) : count;
    return {{offset, runEnd}, std::move(attributes)};
}

// Appends the runs over [offset, count), one call each.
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
    explicit FirstRunAsked(Calls& calls)
        : run(calls.method(textInterface, "GetAttributeRun",
                           [](DBusMessage* message) {
                               const dbus_int32_t offset = 0;
                               const dbus_bool_t withDefaults = FALSE;
                               return dbus_message_append_args(message, DBUS_TYPE_INT32, &offset, DBUS_TYPE_BOOLEAN,
                                                               &withDefaults, DBUS_TYPE_INVALID);
                           })),
          defaults(calls.method(textInterface, "GetDefaultAttributes"))
    {
    }
    // Empty when the toolkit does not tell them.
    QVariantMap defaultsRead(const Calls& calls) const { return calls.map(defaults).value_or(QVariantMap()); }
    // Nothing when the run was not asked or not answered.
    std::optional<AtspiElement::TextState::FirstRun> read(const Calls& calls) const
    {
        const auto answer = calls.attributeRun(run);
        if (!answer)
            return std::nullopt;
        return AtspiElement::TextState::FirstRun{answer->first, answer->second.end, defaultsRead(calls)};
    }

    int run = -1;
    int defaults = -1;
};

// Adds the calls that make `change`: the index of the one whose answer says whether it was taken, -1 when it
// cannot be made (an offset out of range; a range to select while the number of selections is unknown).
int changeCalls(Calls& calls, const AtspiElement::Change& change)
{
    if (change.kind == AtspiElement::Change::Kind::contents) {
        const QByteArray utf8 = change.text.toUtf8();
        const char* contents = utf8.constData();
        return calls.method(editableTextInterface, "SetTextContents", [contents](DBusMessage* message) {
            return dbus_message_append_args(message, DBUS_TYPE_STRING, &contents, DBUS_TYPE_INVALID);
        });
    }
    const TextOffsets::UnitRange& range = change.range;
    if (range.start < 0 || range.end < range.start || range.end > G_MAXINT)
        return -1;
    if (range.start == range.end) {
        // A caret: drop any selection first, as some toolkits keep it when only the caret moves.
        if (change.selections && *change.selections > 0)
            calls.method(textInterface, "RemoveSelection", {0});
        return calls.method(textInterface, "SetCaretOffset", {dbus_int32_t(range.start)});
    }
    if (!change.selections)
        return -1;
    if (*change.selections > 0) {
        // SetSelection works where AddSelection is refused or never answered (GTK 4), so it goes first.
        return calls.method(textInterface, "SetSelection", {0, dbus_int32_t(range.start), dbus_int32_t(range.end)});
    }
    return calls.method(textInterface, "AddSelection", {dbus_int32_t(range.start), dbus_int32_t(range.end)});
}

// The answer to GetState; nothing for a gone object, which answers "defunct".
std::optional<AtspiStates> statesOf(const Calls& calls, int index)
{
    const auto words = calls.words(index);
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
    Calls calls(accessible_.get());
    const int role = parts & lookRole ? calls.method(accessibleInterface, "GetRole") : -1;
    const int states = parts & lookStates ? calls.method(accessibleInterface, "GetState") : -1;
    const int attributes = parts & lookAttributes ? calls.method(accessibleInterface, "GetAttributes") : -1;
    calls.run(meanwhile);
    if (const auto answer = calls.word(role))
        read.role = int(*answer);
    read.states = statesOf(calls, states);
    read.attributes = calls.map(attributes);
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

std::optional<QList<AtspiElement>> AtspiElement::children() const
{
    const std::optional<qint64> count = childCount();
    if (!count)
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

std::optional<QList<AtspiElement>> AtspiElement::focusedDescendants() const
{
    if (!accessible_)
        return std::nullopt;
    auto collection = GRef<AtspiCollection>::adopt(atspi_accessible_get_collection_iface(accessible_.get()));
    if (!collection)
        return std::nullopt;
    auto states = GRef<AtspiStateSet>::adopt(atspi_state_set_new(nullptr));
    atspi_state_set_add(states.get(), ATSPI_STATE_FOCUSED);
    auto rule = GRef<AtspiMatchRule>::adopt(atspi_match_rule_new(states.get(), ATSPI_Collection_MATCH_ALL, nullptr,
                                                                 ATSPI_Collection_MATCH_ALL, nullptr,
                                                                 ATSPI_Collection_MATCH_ALL, nullptr,
                                                                 ATSPI_Collection_MATCH_ALL, FALSE));
    GErrorSlot error;
    GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                   0, TRUE, error.out());
    if (error.isSet() || !matches) {
        if (matches)
            g_array_free(matches, TRUE);
        return std::nullopt;
    }
    QList<AtspiElement> result;
    for (guint i = 0; i < matches->len; ++i) {
        if (AtspiAccessible* match = g_array_index(matches, AtspiAccessible*, i))
            result.append(AtspiElement(GRef<AtspiAccessible>::adopt(match)));
    }
    g_array_free(matches, TRUE);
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
    const auto counted = askOnce(
        accessible_.get(), [](Calls& calls) { return calls.property(textInterface, "CharacterCount"); },
        &Calls::integerProperty);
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
    return askOnce(
        accessible_.get(),
        [start, end](Calls& calls) {
            return calls.method(textInterface, "GetText", {dbus_int32_t(start), dbus_int32_t(end)});
        },
        &Calls::string);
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
    const auto at = askOnce(
        accessible_.get(), [](Calls& calls) { return calls.property(textInterface, "CaretOffset"); },
        &Calls::integerProperty);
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
        selections = askOnce(
            accessible_.get(), [](Calls& calls) { return calls.method(textInterface, "GetNSelections"); },
            &Calls::integer);
    return change(Change::selection(range, selections));
}

bool AtspiElement::change(const Change& change) const
{
    if (!accessible_)
        return false;
    Calls calls(accessible_.get());
    const int done = changeCalls(calls, change);
    if (done < 0)
        return false;
    calls.run();
    return calls.boolean(done).value_or(false);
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
        const qint64 offset = atEnd ? range.start - 1 : range.start;
        rect = atspi_text_get_character_extents(text.get(), gint(offset), ATSPI_COORD_TYPE_SCREEN, error.out());
    }
    if (error.isSet() || !rect) {
        g_free(rect);
        return std::nullopt;
    }
    QRect result(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    if (range.start == range.end)
        result = QRect(atEnd ? result.x() + result.width() : result.x(), result.y(), 0, result.height());
    return result;
}

AtspiElement::TextState AtspiElement::textState(std::optional<Lead> lead, int parts,
                                                const std::function<void()>& meanwhile) const
{
    // Firefox fills in an object's text for the clients only once one has asked for it, and answers that first
    // question as an empty text without a caret. No text of a box reads so once it has answered: ask again.
    return answered(askTextState(lead, parts, meanwhile), lead, parts);
}

std::pair<bool, AtspiElement::TextState> AtspiElement::changeThenLook(const Change& change,
                                                                      std::optional<Lead> lead, int parts) const
{
    bool took = false;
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
                                                   bool* took) const
{
    TextState state;
    GRef<AtspiText> text;
    if (took)
        *took = false;
    if (!accessible_) {
        if (meanwhile)
            meanwhile();
        return state;
    }
    if (!textOf(accessible_.get(), text)) {
        if (change) {
            const bool done = this->change(*change);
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
    Calls calls(accessible_.get());
    const int changed = change ? changeCalls(calls, *change) : -1;
    const bool selected = parts & lookSelection;
    const int selections = selected ? calls.method(textInterface, "GetNSelections") : -1;
    const bool rangeLater = parts & lookRangeIfAny;
    const int first = selected && !rangeLater ? calls.method(textInterface, "GetSelection", {0}) : -1;
    const bool counted = parts & lookText;
    const bool together = (parts & lookTogether) && selected && counted;
    const int both = together ? calls.properties(textInterface) : -1;
    const int caret = selected && !together ? calls.property(textInterface, "CaretOffset") : -1;
    const int count = counted && !together ? calls.property(textInterface, "CharacterCount") : -1;
    const int start = lead ? calls.method(textInterface, "GetText", {0, dbus_int32_t(lead->units)}) : -1;
    const int role = parts & lookRole ? calls.method(accessibleInterface, "GetRole") : -1;
    const int states = parts & lookStates ? calls.method(accessibleInterface, "GetState") : -1;
    const int attributes = parts & lookAttributes ? calls.method(accessibleInterface, "GetAttributes") : -1;
    const FirstRunAsked runs = parts & lookRuns ? FirstRunAsked(calls) : FirstRunAsked();
    calls.run(meanwhile);
    state.firstRun = runs.read(calls);
    if (took)
        *took = calls.boolean(changed).value_or(false);
    if (const auto answer = calls.word(role))
        state.role = int(*answer);
    state.states = statesOf(calls, states);
    state.attributes = calls.map(attributes);
    state.selections = calls.integer(selections);
    std::optional<qint64> caretAt = calls.integerProperty(caret);
    std::optional<qint64> countAt = calls.integerProperty(count);
    if (together) {
        const auto read = calls.integerProperties(both);
        const QString caretName = QStringLiteral("CaretOffset");
        const QString countName = QStringLiteral("CharacterCount");
        if (read && read->contains(caretName) && read->contains(countName)) {
            caretAt = read->value(caretName);
            countAt = read->value(countName);
        } else if (calls.answered(selections)) {
            // It answers the rest but not this (Qt's bridge knows no GetAll): asked apart.
            state.refusedTogether = true;
            Calls apart(accessible_.get());
            const int caretAgain = apart.property(textInterface, "CaretOffset");
            const int countAgain = apart.property(textInterface, "CharacterCount");
            apart.run();
            caretAt = apart.integerProperty(caretAgain);
            countAt = apart.integerProperty(countAgain);
        }
    }
    if (caretAt && *caretAt >= 0)
        state.caret = caretAt;
    if (countAt && *countAt >= 0)
        state.count = countAt;
    // Asked before the count was known: it is the start only when its length agrees with that count.
    if (auto value = calls.string(start);
        value && state.count && TextOffsets::length(*value, lead->unit) == std::min(lead->units, *state.count))
        state.lead = std::move(value);
    if (!state.selections || *state.selections < 0 || *state.selections > 1)
        return state;
    if (*state.selections == 0) {
        if (state.caret)
            state.selection = TextOffsets::UnitRange{*state.caret, *state.caret};
        return state;
    }
    const auto range = rangeLater ? askOnce(
                                        accessible_.get(),
                                        [](Calls& again) { return again.method(textInterface, "GetSelection", {0}); },
                                        &Calls::range)
                                  : calls.range(first);
    if (range && range->start >= 0 && range->end >= range->start)
        state.selection = range;
    return state;
}

namespace {

// The whole text asked to the open end together with the character count. Some toolkits answer nothing for the
// open end: an answer whose length disagrees with the count is asked again up to the count.
struct WholeText {
    WholeText() = default; // nothing asked
    explicit WholeText(Calls& calls)
        : count(calls.property(textInterface, "CharacterCount")), whole(calls.method(textInterface, "GetText", {0, -1}))
    {
    }
    // The count and the text, once the calls ran.
    std::optional<std::pair<qint64, QString>> read(const Calls& calls, const AtspiElement& element,
                                                   OffsetUnit unit) const
    {
        const auto counted = calls.integerProperty(count);
        if (!counted || *counted < 0)
            return std::nullopt;
        auto value = calls.string(whole);
        if (!value || TextOffsets::length(*value, unit) != *counted)
            value = element.text(0, *counted);
        if (!value)
            return std::nullopt;
        return std::pair(*counted, std::move(*value));
    }

    int count = -1;
    int whole = -1;
};

} // namespace

std::optional<QString> AtspiElement::wholeText(OffsetUnit unit) const
{
    GRef<AtspiText> text;
    if (!accessible_ || !textOf(accessible_.get(), text))
        return std::nullopt;
    Calls calls(accessible_.get());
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
    Calls calls(accessible_.get());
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
    return change(Change::contents(text));
}

bool AtspiElement::replace(TextOffsets::UnitRange range, const QString& text) const
{
    if (!accessible_ || range.start < 0 || range.end < range.start || range.end > G_MAXINT)
        return false;
    auto editable = GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(accessible_.get()));
    if (!editable)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // The insert length is UTF-8 bytes for GTK and UTF-16 units for Qt; either wrong one corrupts the text.
    const qint64 length = unit() == OffsetUnit::utf16 ? text.size() : utf8.size();
    if (length > G_MAXINT)
        return false;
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
