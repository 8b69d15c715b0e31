#pragma once
#include "capture/PasteboardSnapshot.h"
#include "clipboard/ClientProcesses.h"
#include "clipboard/SelectionFetch.h"
#include "clipboard/SelectionServerThread.h"
#include "clipboard/SelectionSnapshotThread.h"
#include "clipboard/XcbConnection.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The desktop's CLIPBOARD selection on a private X connection.
//
// The change count moves by one with every change of owner that the XFixes extension reports, this program's
// own takes included; it is read after a round trip to the server, so every change the server made before
// the read is counted. Reading asks the owner for each target it lists, with a short bounded wait per target
// and a bounded total. A snapshot instead takes as long as the owner keeps giving (a large picture comes in
// many increments), up to a ceiling of bytes; an owner silent for a while, or more than that, makes it
// incomplete. Each target is kept with its type and format, in the owner's order, and goes back so. Writing takes the selection
// at a fresh server time and checks that the take held; the data is then served (in increments when large)
// from a thread of its own for as long as no other client takes it, so no wait of this thread holds up a
// reader. GUI thread only.
class X11Clipboard {
public:
    struct Limits {
        int targetMs = 300; // each wait for the owner on a read
        int totalMs = 1200; // everything one read may wait
        // How long an owner may go without giving anything while a snapshot is taken: a Qt program asked for a 4K
        // screenshot as XPM takes seconds before its first byte.
        int silenceMs = 5000;
        // What a snapshot may hold: far above a picture of a 4K screen that does not compress.
        qint64 snapshotBytes = qint64(512) * 1024 * 1024;
        // Everything a snapshot may take: an owner that never stops giving is not waited on for ever. A Qt
        // program holding a 4K screenshot gives all 14 formats it offers (112 MiB) in about 8 s on an idle
        // machine (scripts/bench-snapshot); this leaves room for a slower owner or link.
        int snapshotTotalMs = 15000;
    };

    // Nothing without an X server or without its XFixes extension.
    static std::unique_ptr<X11Clipboard> open();
    static std::unique_ptr<X11Clipboard> open(Limits limits);
    // Hands what it serves to a clipboard manager first (handOverToManager), so that it outlives the program.
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    qint64 changeCount();
    // How many requests for data this program served, what came in by now included.
    qint64 dataServed();
    // Those made by process `pid`, as the X server names a local client's process, and by clients whose process
    // it could not name (a client over the network, a server without the X-Resource extension). Every request
    // counts for a process the server knows no client of: a program in a sandbox or behind a proxy, named by
    // another number where `pid` was found, cannot be told from other readers.
    qint64 dataServedTo(qint32 pid);

    // Targets that describe the selection rather than hold data, left out of snapshots.
    static bool isMetaTarget(const QString& target);

    // The targets the owner lists, in its order and without the meta targets; empty when there is no owner;
    // nothing when an owner did not give the list.
    std::optional<QStringList> targets();
    // The owner's data for one target; nothing when it was refused or did not come in time.
    std::optional<QByteArray> read(const QString& target);
    // No owner: no items. Otherwise one item with every target the owner lists; complete when all came. What
    // this program serves is read from what it serves; another owner's clipboard is read on the snapshot thread
    // while this thread goes on. One snapshot at a time: a second waits for the first.
    QCoro::Task<PasteboardSnapshot> snapshot();
    // The same, read on this thread and waited for here, within the same bounds: for the copies that stay on
    // the clipboard, whose callers cannot await it yet.
    PasteboardSnapshot snapshotHere();

    // What one look at the clipboard gives: the targets its owner lists (as targets() gives them) and the data
    // of those a reader picked.
    struct Contents {
        bool owned = false; // some client owns the clipboard
        QStringList targets;
        // A picked target that is missing here was refused or did not come in time.
        QMap<QString, QByteArray> data;
        // How each target in `data` came, in the order of `targets`.
        QList<PasteboardSnapshot::Form> forms;
    };
    // Picks among the listed targets what to read; a picked target that is not listed is ignored.
    using Pick = std::function<QStringList(const QStringList& listed)>;
    // The owner is asked for the list once and then for every picked target at once, so its turns overlap;
    // what this program serves itself is read from what it serves. Nothing when an owner did not give the list.
    std::optional<Contents> contents(const Pick& pick);

    // Takes the selection for `offers` (target name to bytes) at a fresh server time; true when it held. The
    // change count includes the take once this returns.
    bool own(const SelectionServer::Offers& offers, const SelectionServer::Forms& forms = {});
    // The same at a time of the caller's choosing.
    bool own(const SelectionServer::Offers& offers, xcb_timestamp_t time);
    // Takes the selection from `owner`, its owner now, for what `offers` gives then (nothing: no take). The
    // take is made at a server time from before the owner was checked, so it never replaces a later owner.
    bool takeOver(xcb_window_t owner, const std::function<std::optional<SelectionServer::Offers>()>& offers);
    // Leaves the selection without an owner; true when the server then names none.
    bool clear();
    // Puts a snapshot back: no items clears, one item is owned and served byte for byte, each target in the form
    // it came in and in its order; several items cannot be held by one selection and are refused.
    bool restore(const PasteboardSnapshot& snapshot);

    // How long a hand-over waits for the clipboard manager at most, as Qt waits for its own clipboard.
    static constexpr int managerWaitMs = 5000;
    // While this program owns the clipboard and a clipboard manager runs (the owner of CLIPBOARD_MANAGER), asks
    // it to save every target served (SAVE_TARGETS, the freedesktop convention) and serves its reads until it
    // answers or `timeoutMs` passes. True when it answered that it saved them.
    bool handOverToManager(int timeoutMs = managerWaitMs);

    // Each change of owner, as it is read from the connection, with the new owner's window (none when the
    // selection was left without one). Called within this object's calls and waits: a watcher only notes it,
    // and reaches the clipboard later.
    using OwnerWatch = std::function<void(xcb_window_t owner)>;
    // A number that ends the watch when given to unwatchOwner.
    int watchOwner(OwnerWatch watch);
    void unwatchOwner(int watch) { watches_.remove(watch); }
    // Each request for data this program serves, once served, told on this object's thread as an event of its
    // loop. A watch lasts as long as the clipboard.
    void watchServed(std::function<void()> watch);

    // The current owner is this program's window.
    bool ownedHere();

private:
    X11Clipboard(std::unique_ptr<XcbConnection> connection, std::unique_ptr<SelectionServerThread> server,
                 std::unique_ptr<SelectionSnapshotThread> snapshots, Limits limits, quint8 fixesEvent);
    void handle(const xcb_generic_event_t& event);
    xcb_window_t owner();
    std::optional<xcb_timestamp_t> freshTime();
    // What this program serves, as a snapshot; nothing when it does not own the clipboard.
    std::optional<PasteboardSnapshot> servedSnapshot();

    std::unique_ptr<XcbConnection> connection_;
    Limits limits_;
    quint8 fixesEvent_;
    xcb_atom_t selection_;
    xcb_atom_t manager_;
    // The clipboard manager's answer to a hand-over: the property it names, XCB_NONE when it refused.
    std::optional<xcb_atom_t> managerAnswer_;
    // Where the server's thread tells of data it served, on this object's thread; it outlives that thread.
    QObject servedRelay_;
    std::unique_ptr<SelectionServerThread> server_;
    std::unique_ptr<SelectionSnapshotThread> snapshots_;
    SelectionFetch fetch_;
    ClientProcesses processes_;
    QHash<qint32, bool> clientProcesses_; // whether the server knew a client in that process when first asked
    qint64 changes_ = 0;
    QMap<int, OwnerWatch> watches_;
    int nextWatch_ = 0;
    QList<std::function<void()>> servedWatches_;
};

} // namespace mendra
