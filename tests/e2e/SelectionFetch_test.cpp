// Reading another client's clipboard with every target asked for at once, against an owner of the test's own
// on the rig's X server that answers out of order, refuses, never answers, or gives the clipboard to another
// window half way through a snapshot.
#include "fakes/AwaitResult.h"
#include "fakes/Unowned.h"
#include "capture/PasteSnapshot.h"
#include "clipboard/GeneralPasteboardStore.h"
#include "clipboard/X11Clipboard.h"
#include "clipboard/XcbConnection.h"

#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

using namespace mendra;

namespace {

// How the owner answers a request for one of its targets.
enum class How {
    atOnce,
    // Only once every request for an "at once" or "refused" target since the last request for the list has
    // been answered: a reader that asks for one target at a time waits for it in vain.
    afterTheOthers,
    refused,
    never,
    // Answered, but first a second window of the owner takes the clipboard (the first request only).
    movesTheClipboard,
};

struct Offered {
    QString target;
    QByteArray data;
    How how = How::atOnce;
};

// Another client that owns the clipboard on its own connection and thread.
class ScriptedOwner {
public:
    // A raw connection: nothing but its thread reads its events.
    explicit ScriptedOwner(QList<Offered> offered) : offered_(std::move(offered)), c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        clipboard_ = atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        stop_ = atom("_TEST_STOP");
        for (const Offered& o : offered_)
            atoms_.append(atom(o.target.toUtf8()));
        for (xcb_window_t* window : {&window_, &second_}) {
            *window = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, *window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
        auto owner = xcbReply(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
        owns_ = owner && owner->owner == window_;
        thread_ = std::thread([this] { serve(); });
    }

    ~ScriptedOwner()
    {
        if (!thread_.joinable()) {
            xcb_disconnect(c_);
            return;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window_;
        message.type = stop_;
        xcb_send_event(c_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
        thread_.join();
        xcb_disconnect(c_);
    }

    bool owns() const { return owns_; }
    // The requests for the target list so far.
    int listsAsked() const { return listsAsked_; }

private:
    xcb_atom_t atom(const QByteArray& name)
    {
        auto reply = xcbReply(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, quint16(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    void serve()
    {
        for (;;) {
            auto event = xcbReply(xcb_wait_for_event(c_));
            if (!event)
                return;
            const quint8 type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE
                && reinterpret_cast<const xcb_client_message_event_t*>(event.get())->type == stop_)
                return;
            if (type == XCB_SELECTION_REQUEST)
                request(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
        }
    }

    void request(const xcb_selection_request_event_t& asked)
    {
        if (asked.target == targets_) {
            ++listsAsked_;
            answered_ = 0; // a reader's look starts with the list
            QList<xcb_atom_t> list{targets_};
            list.append(atoms_);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, asked.requestor, asked.property, XCB_ATOM_ATOM, 32,
                                quint32(list.size()), list.constData());
            notify(asked, asked.property);
            return;
        }
        const qsizetype index = atoms_.indexOf(asked.target);
        if (index < 0) {
            notify(asked, XCB_NONE);
            return;
        }
        switch (offered_[index].how) {
        case How::never:
            return;
        case How::afterTheOthers:
            held_.append(asked);
            break;
        case How::refused:
            notify(asked, XCB_NONE);
            ++answered_;
            break;
        case How::movesTheClipboard:
            if (!moved_) {
                moved_ = true;
                xcb_set_selection_owner(c_, second_, clipboard_, XCB_CURRENT_TIME);
            }
            answer(asked, index);
            break;
        case How::atOnce:
            answer(asked, index);
            ++answered_;
            break;
        }
        const auto others = std::count_if(offered_.cbegin(), offered_.cend(), [](const Offered& o) {
            return o.how == How::atOnce || o.how == How::refused;
        });
        if (answered_ >= others) {
            for (const auto& late : std::exchange(held_, {}))
                answer(late, atoms_.indexOf(late.target));
        }
    }

    void answer(const xcb_selection_request_event_t& asked, qsizetype index)
    {
        const QByteArray& data = offered_[index].data;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, asked.requestor, asked.property, asked.target, 8,
                            quint32(data.size()), data.constData());
        notify(asked, asked.property);
    }

    void notify(const xcb_selection_request_event_t& asked, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notice{};
        notice.response_type = XCB_SELECTION_NOTIFY;
        notice.time = asked.time;
        notice.requestor = asked.requestor;
        notice.selection = asked.selection;
        notice.target = asked.target;
        notice.property = property;
        xcb_send_event(c_, 0, asked.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notice));
        xcb_flush(c_);
    }

    QList<Offered> offered_;
    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t stop_ = XCB_NONE;
    xcb_window_t second_ = XCB_NONE;
    QList<xcb_atom_t> atoms_;
    bool owns_ = false;
    std::atomic<int> listsAsked_ = 0;
    // The serving thread's alone.
    QList<xcb_selection_request_event_t> held_;
    qsizetype answered_ = 0;
    bool moved_ = false;
    std::thread thread_;
};

class SelectionFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::inSession())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(clipboard);
    }

    // Roomy bounds: what came is under test here, and the owner answers at once or never.
    std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::open({.targetMs = 3000, .totalMs = 10000});
    GeneralPasteboardStore store{*clipboard};
};

QMap<QString, QByteArray> dataOf(const QList<Offered>& offered)
{
    QMap<QString, QByteArray> data;
    for (const Offered& o : offered)
        data.insert(o.target, o.data);
    return data;
}

} // namespace

TEST_F(SelectionFetchTest, EveryTargetIsAskedAtOnceAndTakenInTheOrderItComes)
{
    const QList<Offered> offered = {
        {QStringLiteral("UTF8_STRING"), "plain text", How::atOnce},
        {QStringLiteral("image/png"), QByteArray(70000, '\x89'), How::afterTheOthers},
        {QStringLiteral("text/html"), "<b>html</b>", How::atOnce},
        {QStringLiteral("application/x-empty"), QByteArray(), How::atOnce},
    };
    ScriptedOwner owner(offered);
    ASSERT_TRUE(owner.owns());

    const auto saved = fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(store)));
    ASSERT_TRUE(saved) << "snapshot failed";
    ASSERT_EQ(saved->items.size(), 1);
    EXPECT_EQ(saved->items.first(), dataOf(offered));

    // The copy's read asks for its text and the HTML together.
    const auto payload = store.readPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->plain, QStringLiteral("plain text"));
}

TEST_F(SelectionFetchTest, ARefusedOrUnansweredTargetLeavesTheSnapshotIncompleteAndKeepsTheRest)
{
    const struct {
        const char* name;
        How how;
    } cases[] = {{"refused", How::refused}, {"never answered", How::never}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bounded = X11Clipboard::open({.targetMs = 300, .totalMs = 1200});
        ASSERT_TRUE(bounded);
        GeneralPasteboardStore boundedStore{*bounded};
        ScriptedOwner owner({
            {QStringLiteral("image/png"), "an image", c.how},
            {QStringLiteral("text/html"), "<i>late</i>", How::afterTheOthers},
            {QStringLiteral("UTF8_STRING"), "the text", How::atOnce},
        });
        ASSERT_TRUE(owner.owns());

        const PasteboardSnapshot snapshot = QCoro::waitFor(bounded->snapshot());
        EXPECT_FALSE(snapshot.complete);
        ASSERT_EQ(snapshot.items.size(), 1);
        EXPECT_FALSE(snapshot.items.first().contains(QStringLiteral("image/png")));
        EXPECT_EQ(snapshot.items.first().value(QStringLiteral("UTF8_STRING")), "the text");
        EXPECT_EQ(snapshot.items.first().value(QStringLiteral("text/html")), "<i>late</i>");
        EXPECT_EQ(fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(boundedStore))).error(), PasteCaptureError::incompleteSnapshot);

        // What a copy holds is still read: its text came.
        const auto payload = boundedStore.readPayload();
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->plain, QStringLiteral("the text"));
    }
}

TEST_F(SelectionFetchTest, AnOwnerChangeDuringTheSnapshotIsSeenByTheCountAfterIt)
{
    const QList<Offered> offered = {
        {QStringLiteral("UTF8_STRING"), "before the move", How::atOnce},
        {QStringLiteral("text/html"), "<p>moving</p>", How::movesTheClipboard},
    };
    ScriptedOwner owner(offered);
    ASSERT_TRUE(owner.owns());

    const qint64 before = store.changeCount();
    const PasteboardSnapshot first = QCoro::waitFor(store.snapshot());
    EXPECT_EQ(store.changeCount(), before + 1);
    EXPECT_EQ(first.items.first(), dataOf(offered));

    // Taken whole only on the second attempt, from the window that took the clipboard.
    ScriptedOwner again(offered);
    ASSERT_TRUE(again.owns());
    const auto saved = fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(store)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->items.first(), dataOf(offered));
    EXPECT_EQ(again.listsAsked(), 2);
}
