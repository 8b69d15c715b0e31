#include "clipboard/SelectionSnapshotThread.h"

#include "clipboard/SelectionFetch.h"
#include "clipboard/XcbConnection.h"

#include <QThread>

#include <atomic>

#include <chrono>
#include <coroutine>
#include <future>
#include <optional>

namespace mendra {

// The thread: its connection, its fetch and an object whose thread the reads are queued to, all made and ended
// on the thread itself.
class SelectionSnapshotThread::Thread final : public QThread {
public:
    explicit Thread(QString selection) : selection_(std::move(selection)) {}

    // Waits for the thread's connection; false when it could not be opened.
    bool ready()
    {
        auto started = ready_.get_future();
        return started.wait_for(std::chrono::milliseconds(startMs)) == std::future_status::ready && started.get();
    }

    // Queues `read` to the thread; `answered` is called there with what it gave.
    void post(Read read, std::function<void(PasteboardSnapshot)> answered)
    {
        QMetaObject::invokeMethod(
            context_,
            [this, read = std::move(read), answered = std::move(answered)] {
                XcbConnection& connection = *connection_.load();
                PasteboardSnapshot answer = read(connection, *fetch_);
                // What the replies brought in with them waits in the connection's queue, where the socket's
                // notifier cannot see it.
                connection.dispatch();
                answered(std::move(answer));
            },
            Qt::QueuedConnection);
    }

    // Any thread: cuts the read under way short and ends the thread's loop.
    void stop()
    {
        if (XcbConnection* connection = connection_.load())
            connection->interrupt();
        quit();
    }

protected:
    void run() override
    {
        const auto connection = XcbConnection::open();
        if (!connection) {
            ready_.set_value(false);
            return;
        }
        SelectionFetch fetch(*connection, connection->atom(selection_));
        connection->setHandler([&fetch](const xcb_generic_event_t& event) { fetch.handle(event); });
        QObject context;
        context_ = &context;
        fetch_ = &fetch;
        connection_ = connection.get();
        ready_.set_value(true);
        exec();
        connection_ = nullptr;
    }

private:
    const QString selection_;
    std::promise<bool> ready_;
    // Set on the thread before it reports ready, and valid until it ends.
    QObject* context_ = nullptr;
    SelectionFetch* fetch_ = nullptr;
    std::atomic<XcbConnection*> connection_ = nullptr;
};

// The await of one read: the caller is resumed through the relay, on its own thread.
struct SelectionSnapshotThread::Taking {
    Thread* thread;
    QObject* relay;
    Read read;
    std::optional<PasteboardSnapshot> answer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> caller)
    {
        QObject* const back = relay;
        thread->post(std::move(read), [this, back, caller](PasteboardSnapshot given) {
            QMetaObject::invokeMethod(
                back,
                [this, caller, given = std::move(given)]() mutable {
                    answer = std::move(given);
                    caller.resume();
                },
                Qt::QueuedConnection);
        });
    }
    PasteboardSnapshot await_resume() { return std::move(*answer); }
};

std::unique_ptr<SelectionSnapshotThread> SelectionSnapshotThread::start(const QString& selection)
{
    auto thread = std::make_unique<Thread>(selection);
    thread->setObjectName(QStringLiteral("selection snapshot"));
    thread->start();
    if (!thread->ready()) {
        thread->quit();
        thread->wait();
        return nullptr;
    }
    return std::unique_ptr<SelectionSnapshotThread>(new SelectionSnapshotThread(std::move(thread)));
}

SelectionSnapshotThread::SelectionSnapshotThread(std::unique_ptr<Thread> thread) : thread_(std::move(thread)) {}

SelectionSnapshotThread::~SelectionSnapshotThread()
{
    thread_->stop();
    thread_->wait();
}

QCoro::Task<PasteboardSnapshot> SelectionSnapshotThread::take(Read read)
{
    // Made before the await, not within it: GCC 12 destroys a temporary of a co_await expression twice.
    Taking taking{thread_.get(), &relay_, std::move(read), std::nullopt};
    co_return co_await taking;
}

} // namespace mendra
