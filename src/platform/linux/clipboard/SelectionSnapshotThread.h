#pragma once
#include "capture/PasteboardSnapshot.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace mendra {

class SelectionFetch;
class XcbConnection;

// Reads of another client's selection, made on a thread of its own over an X connection and hidden window of
// its own, so that an owner slow to give a large picture holds up that thread alone. The caller awaits the
// answer on its own thread while its loop goes on. Reads run one at a time, in the order asked.
//
// When the object goes, a read under way is cut short and the thread joined; a caller still awaiting one is
// never resumed, since what it would go on with is gone too.
class SelectionSnapshotThread {
public:
    // What a read does, on the thread, with its connection and its fetch for the selection.
    using Read = std::function<PasteboardSnapshot(XcbConnection&, SelectionFetch&)>;

    // How long the start may wait for the thread's connection.
    static constexpr int startMs = 2000;

    // Starts the thread for the selection of that name; nothing without an X server.
    static std::unique_ptr<SelectionSnapshotThread> start(const QString& selection);
    ~SelectionSnapshotThread();
    SelectionSnapshotThread(const SelectionSnapshotThread&) = delete;
    SelectionSnapshotThread& operator=(const SelectionSnapshotThread&) = delete;

    // Runs `read` on the thread once the reads asked before it are done; the answer comes on the caller's
    // thread.
    QCoro::Task<PasteboardSnapshot> take(Read read);

private:
    class Thread;
    struct Taking;
    explicit SelectionSnapshotThread(std::unique_ptr<Thread> thread);

    std::unique_ptr<Thread> thread_;
    // Where answers come back, on the caller's thread; an answer that comes after it went is dropped.
    QObject relay_;
};

} // namespace mendra
