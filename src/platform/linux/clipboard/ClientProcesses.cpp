/*
 * Asks the X server which local processes stand behind its clients. Every lookup is a question
 * sent at once and a reply read later; the one-call forms simply run both halves back to back. A
 * question that could not be sent travels on as unsent and ends as an empty list, so callers see
 * the same result as when the server knows no process.
 */
#include "clipboard/ClientProcesses.h"

#include "clipboard/XcbConnection.h"

#include <cstring>
#include <limits>

#include <xcb/res.h>

namespace mendra {

bool ClientProcesses::usable()
{
    if (usable_)
        return *usable_;
    xcb_connection_t* c = connection_.get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    // Stored before the early return, so a missing extension is remembered and not looked up
    // again.
    usable_ = false;
    if (!extension || !extension->present)
        return false;
    // Processes are named from version 1.2 on.
    const auto version = xcbReply(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
    // Version 1.2 and 2.0 pass, 1.1 does not.
    usable_ = version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    return *usable_;
}

namespace {

// The process ids the server gives in its answer about some clients.
QList<qint32> processesInReply(const xcb_res_query_client_ids_reply_t& reply)
{
    QList<qint32> found;
    for (auto it = xcb_res_query_client_ids_ids_iterator(&reply); it.rem; xcb_res_client_id_value_next(&it)) {
        // Skips entries of another kind, and those whose value is not exactly the four bytes
        // copied below.
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) || it.data->length != sizeof(quint32))
            continue;
        quint32 pid = 0;
        std::memcpy(&pid, xcb_res_client_id_value_value(it.data), sizeof pid);
        // Zero names no process, and a number above 2147483647 would turn negative in the signed
        // type.
        if (pid > 0 && pid <= quint32(std::numeric_limits<qint32>::max()))
            found.append(qint32(pid));
    }
    return found;
}

} // namespace

std::optional<qint32> ClientProcesses::of(quint32 resource)
{
    return answer(ask(resource));
}

bool ClientProcesses::anyClientIn(qint32 pid)
{
    return processesOf(0).contains(pid); // 0: every client
}

ClientProcesses::Question ClientProcesses::ask(quint32 resource)
{
    if (!usable())
        return {};
    const xcb_res_client_id_spec_t spec{resource, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    // Only the sequence number is kept; processesIn rebuilds the cookie from it to fetch the
    // reply.
    return {true, xcb_res_query_client_ids(connection_.get(), 1, &spec).sequence};
}

std::optional<qint32> ClientProcesses::answer(Question question)
{
    const QList<qint32> found = processesIn(question);
    return found.isEmpty() ? std::nullopt : std::optional<qint32>(found.first());
}

void ClientProcesses::forget(Question question)
{
    // An unsent question has no reply to discard, and its sequence is just the default 0.
    if (question.sent)
        xcb_discard_reply(connection_.get(), question.sequence);
}

QList<qint32> ClientProcesses::processesOf(quint32 client)
{
    return processesIn(ask(client));
}

QList<qint32> ClientProcesses::processesIn(Question question)
{
    if (!question.sent)
        return {};
    const auto reply = xcbReply(
        xcb_res_query_client_ids_reply(connection_.get(), xcb_res_query_client_ids_cookie_t{question.sequence}, nullptr));
    // A failed request gives no reply and counts as no process found.
    return reply ? processesInReply(*reply) : QList<qint32>();
}

} // namespace mendra
