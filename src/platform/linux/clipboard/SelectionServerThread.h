#pragma once
#include "clipboard/SelectionServer.h"

#include <QString>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace mendra {

// A selection this program owns, served from a thread of its own over an X connection of its own. A reader
// that asks for the data is answered whatever the GUI thread is doing, so that thread may wait on the owner
// of the selection, itself included: Qt's paste into one of this program's text items, this program's own
// reads of the clipboard, a program that pastes while this one waits on it over the accessibility bus.
//
// The GUI thread takes and gives up the selection through it and waits for the answer; the thread waits on
// the X server alone. What it serves is given to the thread whole and is never changed afterwards.
class SelectionServerThread {
public:
    using Offers = SelectionServer::Offers;
    using Forms = SelectionServer::Forms;
    using Served = SelectionServer::Served;

    // How long a take or a give-up may wait for the thread. It only waits on the X server: this bounds a
    // server that stopped answering.
    static constexpr int answerMs = 2000;

    // Starts the thread for the selection of that name; nothing without an X server.
    static std::unique_ptr<SelectionServerThread> start(const QString& selection);
    // Stops the thread: its window goes with its connection, and with it whatever it owned.
    ~SelectionServerThread();
    SelectionServerThread(const SelectionServerThread&) = delete;
    SelectionServerThread& operator=(const SelectionServerThread&) = delete;

    // The window every take names as the owner.
    xcb_window_t window() const { return window_; }

    // Takes the selection at server time `time` to serve `offers`; true when the X server then names this
    // thread's window as the owner. Returns once the take is done, so a change count read afterwards
    // includes it.
    bool own(const Offers& offers, const Forms& forms, xcb_timestamp_t time);
    // Leaves the selection without an owner at `time`; true when the X server then names none.
    bool clear(xcb_timestamp_t time);

    // Any thread: what is served now; nothing while another client owns the selection or none does.
    std::shared_ptr<const Offers> offers() const;
    std::shared_ptr<const Served> served() const;
    // Any thread: the requests for an offered target served so far.
    qint64 dataServed() const;
    // Any thread: those made by process `pid`, and by clients whose process could not be told.
    qint64 dataServedTo(qint32 pid) const;
    // Calls `served` on the thread after each request it served data for; it must not block.
    void onServed(std::function<void()> served);

private:
    class Thread;
    explicit SelectionServerThread(std::unique_ptr<Thread> thread);

    std::unique_ptr<Thread> thread_;
    xcb_window_t window_ = XCB_NONE;
};

} // namespace mendra
