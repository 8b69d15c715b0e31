#include "clipboard/SelectionServerThread.h"

#include "clipboard/XcbConnection.h"

#include <QThread>

#include <chrono>
#include <functional>
#include <future>

namespace mendra {

// The thread: its connection, its server and an object whose thread the GUI thread's calls are queued to, all
// made and ended on the thread itself.
class SelectionServerThread::Thread final : public QThread {
public:
    explicit Thread(QString selection) : selection_(std::move(selection)) {}

    // Waits for the thread's connection; false when it could not be opened.
    bool ready()
    {
        auto started = ready_.get_future();
        return started.wait_for(std::chrono::milliseconds(answerMs)) == std::future_status::ready && started.get();
    }

    xcb_window_t window() const { return window_; }
    const SelectionServer& server() const { return *server_; }

    // Runs `work` on the thread and waits for its answer; false when none came in time.
    bool call(std::function<bool(SelectionServer&, XcbConnection&)> work)
    {
        auto answer = std::make_shared<std::promise<bool>>();
        auto answered = answer->get_future();
        QMetaObject::invokeMethod(
            context_,
            [this, answer, work = std::move(work)] {
                const bool done = work(*server_, *connection_);
                // What the replies brought in with them waits in the connection's queue, where the socket's
                // notifier cannot see it.
                connection_->dispatch();
                answer->set_value(done);
            },
            Qt::QueuedConnection);
        return answered.wait_for(std::chrono::milliseconds(answerMs)) == std::future_status::ready && answered.get();
    }

    // Set on the thread, so that its handler reads it there alone.
    void setServed(std::function<void()> served)
    {
        call([this, served = std::move(served)](SelectionServer&, XcbConnection&) {
            served_ = served;
            return true;
        });
    }

protected:
    void run() override
    {
        const auto connection = XcbConnection::open();
        if (!connection) {
            ready_.set_value(false);
            return;
        }
        SelectionServer server(*connection, connection->atom(selection_));
        connection->setHandler([this, &server](const xcb_generic_event_t& event) {
            switch (event.response_type & 0x7f) {
            case XCB_SELECTION_REQUEST: {
                const qint64 before = server.dataServed();
                server.request(reinterpret_cast<const xcb_selection_request_event_t&>(event));
                if (served_ && server.dataServed() != before)
                    served_();
                break;
            }
            case XCB_SELECTION_CLEAR:
                server.cleared(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
                break;
            case XCB_PROPERTY_NOTIFY: // a reader took an increment
                server.propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
                break;
            default:
                break;
            }
        });
        QObject context;
        context_ = &context;
        server_ = &server;
        connection_ = connection.get();
        window_ = connection->window();
        ready_.set_value(true);
        exec();
    }

private:
    const QString selection_;
    std::promise<bool> ready_;
    // Set on the thread before it reports ready, and valid until it ends.
    QObject* context_ = nullptr;
    SelectionServer* server_ = nullptr;
    XcbConnection* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    std::function<void()> served_; // the thread's own
};

std::unique_ptr<SelectionServerThread> SelectionServerThread::start(const QString& selection)
{
    auto thread = std::make_unique<Thread>(selection);
    thread->setObjectName(QStringLiteral("selection server"));
    thread->start();
    if (!thread->ready()) {
        thread->quit();
        thread->wait();
        return nullptr;
    }
    return std::unique_ptr<SelectionServerThread>(new SelectionServerThread(std::move(thread)));
}

SelectionServerThread::SelectionServerThread(std::unique_ptr<Thread> thread)
    : thread_(std::move(thread)), window_(thread_->window())
{
}

SelectionServerThread::~SelectionServerThread()
{
    thread_->quit();
    thread_->wait();
}

bool SelectionServerThread::own(const Offers& offers, const Forms& forms, xcb_timestamp_t time)
{
    return thread_->call(
        [offers, forms, time](SelectionServer& server, XcbConnection&) { return server.own(offers, forms, time); });
}

bool SelectionServerThread::clear(xcb_timestamp_t time)
{
    return thread_->call([time](SelectionServer& server, XcbConnection&) { return server.clear(time); });
}

std::shared_ptr<const SelectionServerThread::Offers> SelectionServerThread::offers() const
{
    return thread_->server().offers();
}

std::shared_ptr<const SelectionServerThread::Served> SelectionServerThread::served() const
{
    return thread_->server().served();
}

qint64 SelectionServerThread::dataServed() const
{
    return thread_->server().dataServed();
}

qint64 SelectionServerThread::dataServedTo(qint32 pid) const
{
    return thread_->server().dataServedTo(pid);
}

void SelectionServerThread::onServed(std::function<void()> served)
{
    thread_->setServed(std::move(served));
}

} // namespace mendra
