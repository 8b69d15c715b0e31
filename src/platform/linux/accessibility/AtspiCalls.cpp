/*
 * Builds D-Bus calls to an accessible object, sends them as one batch and turns the replies into
 * typed values. Each asking method ends in add(), which returns an index; run() stores the reply
 * and the timeout flag under that index, and the answer() overloads look it up there. A call that
 * cannot be built still takes a place, with a null message, so indexes stay in step. The order is
 * to ask, run, then read; a call added after run() has no message. The batch owns its messages and
 * replies and releases them in its destructor.
 */
#include "accessibility/AtspiCalls.h"

#include "accessibility/AtspiConnection.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <cstring>
#include <limits>

namespace mendra {

namespace {

const char* const accessibleInterface = "org.a11y.atspi.Accessible";
const char* const textInterface = "org.a11y.atspi.Text";
const char* const editableTextInterface = "org.a11y.atspi.EditableText";
const char* const propertiesInterface = "org.freedesktop.DBus.Properties";

// Offsets are 64-bit here but int32 on the wire. A bare cast would typically turn 4294967296 into
// 0, a valid but wrong offset, so the range is tested before casting.
bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<dbus_int32_t>::min() && value <= std::numeric_limits<dbus_int32_t>::max();
}

// The basic value at the iterator when it has that type, and the iterator moved past it.
template <typename T>
std::optional<T> next(DBusMessageIter& it, int type)
{
    // The type is tested first because libdbus writes the raw value into `value` unasked. T has to
    // be the libdbus type for the code, such as dbus_bool_t for a boolean. On a mismatch the
    // iterator stays where it was.
    if (dbus_message_iter_get_arg_type(&it) != type)
        return std::nullopt;
    T value{};
    // For a string this yields a pointer into the message, valid only while the message lives, so
    // callers copy it.
    dbus_message_iter_get_basic(&it, &value);
    dbus_message_iter_next(&it);
    return value;
}

// A map of strings (a{ss}), and the iterator moved past it.
std::optional<QVariantMap> mapAt(DBusMessageIter& it)
{
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    QVariantMap map;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&it, &entries);
    // The end of the array reads as the invalid type and ends the loop, so an empty array gives an
    // empty map rather than none.
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        const auto key = next<const char*>(entry, DBUS_TYPE_STRING);
        const auto value = next<const char*>(entry, DBUS_TYPE_STRING);
        if (!key || !value)
            return std::nullopt;
        // When a key occurs twice, the later value replaces the earlier one.
        map.insert(QString::fromUtf8(*key), QString::fromUtf8(*value));
        dbus_message_iter_next(&entries);
    }
    dbus_message_iter_next(&it);
    return map;
}

// Reads start, then end, in wire order and leaves the iterator after both. Whether start comes
// before end is not checked.
std::optional<TextOffsets::UnitRange> rangeAt(DBusMessageIter& it)
{
    const auto start = next<dbus_int32_t>(it, DBUS_TYPE_INT32);
    const auto end = next<dbus_int32_t>(it, DBUS_TYPE_INT32);
    if (!start || !end)
        return std::nullopt;
    return TextOffsets::UnitRange{*start, *end};
}

} // namespace

// The AT-SPI interfaces' own declarations (org.a11y.atspi.Accessible, Text, EditableText).
const AtspiCalls::Declared AtspiCalls::GetRole{accessibleInterface, "GetRole", "", "u"};
const AtspiCalls::Declared AtspiCalls::GetState{accessibleInterface, "GetState", "", "au"};
const AtspiCalls::Declared AtspiCalls::GetAttributes{accessibleInterface, "GetAttributes", "", "a{ss}"};
// The last field marks a property: interface and member become the two string arguments of Get,
// and "i" is the type expected inside the variant of the reply.
const AtspiCalls::Declared AtspiCalls::CharacterCount{textInterface, "CharacterCount", "", "i", true};
const AtspiCalls::Declared AtspiCalls::CaretOffset{textInterface, "CaretOffset", "", "i", true};
const AtspiCalls::Declared AtspiCalls::GetText{textInterface, "GetText", "ii", "s"};
const AtspiCalls::Declared AtspiCalls::GetNSelections{textInterface, "GetNSelections", "", "i"};
const AtspiCalls::Declared AtspiCalls::GetSelection{textInterface, "GetSelection", "i", "ii"};
const AtspiCalls::Declared AtspiCalls::SetSelection{textInterface, "SetSelection", "iii", "b"};
const AtspiCalls::Declared AtspiCalls::AddSelection{textInterface, "AddSelection", "ii", "b"};
const AtspiCalls::Declared AtspiCalls::RemoveSelection{textInterface, "RemoveSelection", "i", "b"};
const AtspiCalls::Declared AtspiCalls::SetCaretOffset{textInterface, "SetCaretOffset", "i", "b"};
// The arguments are an int32 and a boolean; the reply is a map followed by two int32 values, which
// must be read in that order.
const AtspiCalls::Declared AtspiCalls::GetAttributeRun{textInterface, "GetAttributeRun", "ib", "a{ss}ii"};
const AtspiCalls::Declared AtspiCalls::GetDefaultAttributes{textInterface, "GetDefaultAttributes", "", "a{ss}"};
const AtspiCalls::Declared AtspiCalls::GetCharacterExtents{textInterface, "GetCharacterExtents", "iu", "iiii"};
const AtspiCalls::Declared AtspiCalls::SetTextContents{editableTextInterface, "SetTextContents", "s", "b"};

// Compares the characters, since equal string literals need not share an address.
bool AtspiCalls::Declared::operator==(const Declared& other) const
{
    return std::strcmp(interface, other.interface) == 0 && std::strcmp(member, other.member) == 0
        && std::strcmp(arguments, other.arguments) == 0 && std::strcmp(answer, other.answer) == 0
        && property == other.property;
}

const QList<AtspiCalls::Declared>& AtspiCalls::catalogue()
{
    // The list holds copies, whereas declared_ points at the static members, so match entries by
    // value and not by address.
    static const QList<Declared> all{GetRole, GetState, GetAttributes, CharacterCount, CaretOffset, GetText, GetNSelections, GetSelection, SetSelection, AddSelection, RemoveSelection, SetCaretOffset, GetAttributeRun, GetDefaultAttributes, GetCharacterExtents, SetTextContents};
    return all;
}

AtspiCalls::AtspiCalls(AtspiAccessible* object)
{
    if (!object)
        return;
    // If any link is missing, bus_ stays null and each later add() records a call without a
    // message. Destination and path are copied, so the accessible need not outlive this
    // constructor; the connection is borrowed, with no reference taken.
    const AtspiObject& atspiObject = object->parent;
    if (atspiObject.app && atspiObject.app->bus && atspiObject.app->bus_name && atspiObject.path) {
        bus_ = static_cast<DBusConnection*>(atspiObject.app->bus);
        destination_ = atspiObject.app->bus_name;
        path_ = atspiObject.path;
    }
}

// The connection is borrowed here as well and must outlive the batch.
AtspiCalls::AtspiCalls(DBusConnection* bus, const char* destination, const char* path)
    : bus_(bus), destination_(destination), path_(path)
{
}

AtspiCalls::~AtspiCalls()
{
    // One reference is held for each message. Null places are skipped because dbus_message_unref
    // does not take null.
    for (DBusMessage* message : std::as_const(calls_))
        if (message)
            dbus_message_unref(message);
    for (DBusMessage* message : std::as_const(answers_))
        if (message)
            dbus_message_unref(message);
}

int AtspiCalls::add(const Declared& declared, const std::function<bool(DBusMessage*)>& append)
{
    DBusMessage* message = nullptr;
    if (bus_ && !ran_) {
        message = declared.property
            ? dbus_message_new_method_call(destination_.constData(), path_.constData(), propertiesInterface, "Get")
            : dbus_message_new_method_call(destination_.constData(), path_.constData(), declared.interface,
                                           declared.member);
    }
    if (message) {
        bool made = false;
        if (declared.property) {
            // For a string libdbus wants the address of the char pointer, and DBUS_TYPE_INVALID
            // ends the argument list.
            made = dbus_message_append_args(message, DBUS_TYPE_STRING, &declared.interface, DBUS_TYPE_STRING,
                                            &declared.member, DBUS_TYPE_INVALID);
        } else {
            made = append(message);
        }
        // What goes out is what the interface declares, or nothing.
        const char* sent = dbus_message_get_signature(message);
        // GetText with a single integer would have the signature "i" instead of "ii" and be
        // dropped. Clearing the pointer keeps run() and the destructor away from the released
        // message.
        if (!made || std::strcmp(sent, declared.property ? "ss" : declared.arguments) != 0) {
            dbus_message_unref(message);
            message = nullptr;
        }
    }
    // Both lists grow even when no message was made, so one index means the same call in each.
    // Only the address of `declared` is kept, so it must outlive the batch, as the static members
    // do.
    declared_.append(&declared);
    calls_.append(message);
    return int(calls_.size() - 1);
}

int AtspiCalls::addInts(const Declared& declared, std::initializer_list<qint64> arguments)
{
    // One argument out of range gives up the whole call: the lambda returns false, add() drops the
    // message, and the caller still gets an index that reads as none.
    for (const qint64 argument : arguments)
        if (!fitsInt32(argument))
            return add(declared, [](DBusMessage*) { return false; });
    // Copying an initializer_list does not copy its elements, so the lambda must run while the
    // caller's list exists; add() runs it before returning.
    return add(declared, [arguments](DBusMessage* message) {
        // An empty list appends nothing, which matches the empty argument signature of calls such
        // as GetRole.
        for (const qint64 argument : arguments) {
            const dbus_int32_t value = dbus_int32_t(argument);
            if (!dbus_message_append_args(message, DBUS_TYPE_INT32, &value, DBUS_TYPE_INVALID))
                return false;
        }
        return true;
    });
}

AtspiCalls::Asked<quint32> AtspiCalls::role()
{
    return {addInts(GetRole, {})};
}

AtspiCalls::Asked<QList<quint32>> AtspiCalls::states()
{
    return {addInts(GetState, {})};
}

AtspiCalls::Asked<QVariantMap> AtspiCalls::attributes()
{
    return {addInts(GetAttributes, {})};
}

AtspiCalls::Asked<qint64> AtspiCalls::count()
{
    // The append function is empty, and calling it would throw; add() does not use it for a
    // property.
    return {add(CharacterCount, {})};
}

AtspiCalls::Asked<qint64> AtspiCalls::caret()
{
    return {add(CaretOffset, {})};
}

AtspiCalls::Asked<QString> AtspiCalls::text(qint64 start, qint64 end)
{
    // An end of -1 fits in an int32 and goes out unchanged, so reading to the end needs no case of
    // its own.
    return {addInts(GetText, {start, end})};
}

AtspiCalls::Asked<qint64> AtspiCalls::selectionCount()
{
    return {addInts(GetNSelections, {})};
}

AtspiCalls::Asked<TextOffsets::UnitRange> AtspiCalls::selection(qint64 index)
{
    return {addInts(GetSelection, {index})};
}

AtspiCalls::Asked<bool> AtspiCalls::setSelection(qint64 index, TextOffsets::UnitRange range)
{
    // The wire order is index, start, end. The index and both ends pass the same range test, so
    // one bad number keeps the selection call from being sent.
    return {addInts(SetSelection, {index, range.start, range.end})};
}

AtspiCalls::Asked<bool> AtspiCalls::addSelection(TextOffsets::UnitRange range)
{
    return {addInts(AddSelection, {range.start, range.end})};
}

AtspiCalls::Asked<bool> AtspiCalls::removeSelection(qint64 index)
{
    return {addInts(RemoveSelection, {index})};
}

AtspiCalls::Asked<bool> AtspiCalls::setCaret(qint64 offset)
{
    return {addInts(SetCaretOffset, {offset})};
}

AtspiCalls::Asked<AtspiCalls::AttributeRun> AtspiCalls::attributeRun(qint64 offset, bool withDefaults)
{
    // addInts() can append only int32 values, so a call with a boolean has to make its own range
    // test.
    if (!fitsInt32(offset))
        return {add(GetAttributeRun, [](DBusMessage*) { return false; })};
    return {add(GetAttributeRun, [offset, withDefaults](DBusMessage* message) {
        const dbus_int32_t at = dbus_int32_t(offset);
        // libdbus reads a whole dbus_bool_t through the pointer, which is wider than a C++ bool,
        // and accepts only 0 or 1.
        const dbus_bool_t defaults = withDefaults ? TRUE : FALSE;
        return dbus_message_append_args(message, DBUS_TYPE_INT32, &at, DBUS_TYPE_BOOLEAN, &defaults,
                                        DBUS_TYPE_INVALID);
    })};
}

AtspiCalls::Asked<QVariantMap> AtspiCalls::defaultAttributes()
{
    return {addInts(GetDefaultAttributes, {})};
}

AtspiCalls::Asked<QRect> AtspiCalls::characterExtents(qint64 offset)
{
    if (!fitsInt32(offset))
        return {add(GetCharacterExtents, [](DBusMessage*) { return false; })};
    return {add(GetCharacterExtents, [offset](DBusMessage* message) {
        const dbus_int32_t at = dbus_int32_t(offset);
        // The coordinate type is unsigned on the wire, the "u" in "iu"; an int32 here would fail
        // the signature test in add().
        const dbus_uint32_t screen = ATSPI_COORD_TYPE_SCREEN;
        return dbus_message_append_args(message, DBUS_TYPE_INT32, &at, DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID);
    })};
}

AtspiCalls::Asked<bool> AtspiCalls::setContents(const QString& contents)
{
    // The bytes need a name of their own so that they last through add(), where the lambda uses
    // them by reference and libdbus copies the string into the message.
    const QByteArray utf8 = contents.toUtf8();
    return {add(SetTextContents, [&utf8](DBusMessage* message) {
        const char* value = utf8.constData();
        return dbus_message_append_args(message, DBUS_TYPE_STRING, &value, DBUS_TYPE_INVALID);
    })};
}

void AtspiCalls::run(const std::function<void()>& meanwhile)
{
    // Read once, so the timeout in force when the batch runs applies to all its calls, whatever
    // was in force when they were asked.
    const int timeout = MessagingTimeout::currentMs();
    QList<DBusPendingCall*> pending(calls_.size(), nullptr);
    if (!ran_) {
        // Sending fails only for lack of memory; on a closed connection it reports success but
        // leaves the pending call null. Either way the null marks a call with no reply to wait
        // for.
        for (qsizetype i = 0; i < calls_.size(); ++i)
            if (calls_[i] && !dbus_connection_send_with_reply(bus_, calls_[i], &pending[i], timeout))
                pending[i] = nullptr;
        // Writes out the queued messages before `meanwhile` runs; otherwise the application might
        // not see them until the first wait below, and the overlap would be lost.
        if (bus_)
            dbus_connection_flush(bus_);
    }
    ran_ = true;
    if (meanwhile)
        meanwhile();
    // Until this point both lists are empty, so the bounds test in answerOf() makes an answer read
    // before run() come out as none.
    answers_.fill(nullptr, calls_.size());
    unanswered_.fill(false, calls_.size());
    for (qsizetype i = 0; i < calls_.size(); ++i) {
        if (!pending[i])
            continue;
        // Replies to later calls that arrive during this wait are kept with their own pending
        // calls, so the order of arrival does not matter.
        dbus_pending_call_block(pending[i]);
        // Stealing hands the reply's reference to this batch, so the pending call can be released
        // while the reply stays valid.
        DBusMessage* answer = dbus_pending_call_steal_reply(pending[i]);
        dbus_pending_call_unref(pending[i]);
        // libdbus answers a call that timed out, or whose connection went, with NoReply in its place.
        unanswered_[i] = !answer || dbus_message_is_error(answer, DBUS_ERROR_NO_REPLY)
            || dbus_message_is_error(answer, DBUS_ERROR_TIMEOUT) || dbus_message_is_error(answer, DBUS_ERROR_TIMED_OUT);
        // Error replies are dropped here, after the flag is set, because the flag alone tells
        // silence from refusal. An unknown-method error leaves no answer and a false flag; a
        // timeout leaves no answer and a true one.
        if (answer && dbus_message_get_type(answer) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
            dbus_message_unref(answer);
            answer = nullptr;
        }
        answers_[i] = answer;
    }
}

bool AtspiCalls::answerOf(int index, void* iterator) const
{
    auto* it = static_cast<DBusMessageIter*>(iterator);
    if (index < 0 || index >= answers_.size() || !answers_[index])
        return false;
    DBusMessage* answer = answers_[index];
    const Declared& declared = *declared_[index];
    // The signature is compared as a whole, so a reply with extra values is rejected too. A
    // property shows only "v" at this level, whatever it holds, and needs the second test below.
    if (std::strcmp(dbus_message_get_signature(answer), declared.property ? "v" : declared.answer) != 0
        || !dbus_message_iter_init(answer, it))
        return false;
    if (!declared.property)
        return true;
    // The outer position is copied because recursing writes the inner one into the caller's
    // iterator. For CharacterCount that leaves it at the int32 inside the variant.
    DBusMessageIter outer = *it;
    dbus_message_iter_recurse(&outer, it);
    // libdbus allocates this string, so it is released before returning; dbus_free accepts null.
    char* inside = dbus_message_iter_get_signature(it);
    const bool matches = inside && std::strcmp(inside, declared.answer) == 0;
    dbus_free(inside);
    return matches;
}

std::optional<quint32> AtspiCalls::answer(Asked<quint32> call) const
{
    DBusMessageIter it;
    return answerOf(call.index, &it) ? next<dbus_uint32_t>(it, DBUS_TYPE_UINT32) : std::nullopt;
}

std::optional<QList<quint32>> AtspiCalls::answer(Asked<QList<quint32>> call) const
{
    DBusMessageIter it;
    if (!answerOf(call.index, &it))
        return std::nullopt;
    QList<quint32> words;
    DBusMessageIter items;
    dbus_message_iter_recurse(&it, &items);
    // Stops at the end of the array, where the type no longer matches. An empty array therefore
    // gives an empty list, which differs from no answer.
    while (const auto word = next<dbus_uint32_t>(items, DBUS_TYPE_UINT32))
        words.append(*word);
    return words;
}

std::optional<QVariantMap> AtspiCalls::answer(Asked<QVariantMap> call) const
{
    DBusMessageIter it;
    return answerOf(call.index, &it) ? mapAt(it) : std::nullopt;
}

std::optional<qint64> AtspiCalls::answer(Asked<qint64> call) const
{
    DBusMessageIter it;
    // The int32 is widened with its sign, so -1 from a toolkit arrives as -1.
    return answerOf(call.index, &it) ? next<dbus_int32_t>(it, DBUS_TYPE_INT32) : std::nullopt;
}

std::optional<QString> AtspiCalls::answer(Asked<QString> call) const
{
    DBusMessageIter it;
    if (!answerOf(call.index, &it))
        return std::nullopt;
    const auto value = next<const char*>(it, DBUS_TYPE_STRING);
    // fromUtf8 copies the text out of the message, so the result can outlive the batch.
    return value ? std::optional<QString>(QString::fromUtf8(*value ? *value : "")) : std::nullopt;
}

std::optional<TextOffsets::UnitRange> AtspiCalls::answer(Asked<TextOffsets::UnitRange> call) const
{
    DBusMessageIter it;
    return answerOf(call.index, &it) ? rangeAt(it) : std::nullopt;
}

std::optional<bool> AtspiCalls::answer(Asked<bool> call) const
{
    DBusMessageIter it;
    if (!answerOf(call.index, &it))
        return std::nullopt;
    // A false answer and no answer stay apart: false is the application's own reply, while an
    // empty optional means that no usable reply came.
    const auto value = next<dbus_bool_t>(it, DBUS_TYPE_BOOLEAN);
    return value ? std::optional<bool>(*value != FALSE) : std::nullopt;
}

std::optional<QRect> AtspiCalls::answer(Asked<QRect> call) const
{
    DBusMessageIter it;
    if (!answerOf(call.index, &it))
        return std::nullopt;
    // The values come as x, y, width and height, the order the QRect constructor takes.
    dbus_int32_t values[4];
    for (dbus_int32_t& value : values) {
        const auto read = next<dbus_int32_t>(it, DBUS_TYPE_INT32);
        if (!read)
            return std::nullopt;
        value = *read;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<AtspiCalls::AttributeRun> AtspiCalls::answer(Asked<AttributeRun> call) const
{
    DBusMessageIter it;
    if (!answerOf(call.index, &it))
        return std::nullopt;
    // The map comes first on the wire, and reading it moves the iterator to the range. If it
    // cannot be read, the iterator is not at the range, so that is not tried.
    auto attributes = mapAt(it);
    const auto range = attributes ? rangeAt(it) : std::nullopt;
    if (!range)
        return std::nullopt;
    return AttributeRun{std::move(*attributes), *range};
}

} // namespace mendra
