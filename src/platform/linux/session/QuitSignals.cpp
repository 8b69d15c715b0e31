/*
 * Carries a signal out of its handler and into the event loop through a socket pair. The handler
 * writes one byte to the first end; a notifier on the second end wakes the loop, which runs the
 * callback as ordinary code.
 */
#include "session/QuitSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace mendra {

namespace {

// The writing end, for the handler: a signal handler may do no more than write a byte.
volatile sig_atomic_t signalFd = -1;

void onSignal(int)
{
    const int fd = signalFd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

void handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit))
{
    Q_ASSERT_X(signalFd < 0, "QuitSignals", "one at a time");
    // When no pair can be made, both descriptors stay -1, the signals keep their handling, and the
    // destructor has nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        // Empties the non-blocking socket, so signals that arrived together cause one callback.
        while (::read(fds_[1], bytes, sizeof bytes) > 0) {
        }
        if (onQuit_)
            onQuit_();
    });
    // Set before the handlers go in, so the first signal already finds its descriptor.
    signalFd = fds_[0];
    handle(SIGTERM, onSignal);
    handle(SIGINT, onSignal);
}

QuitSignals::~QuitSignals()
{
    if (fds_[0] < 0)
        return;
    handle(SIGTERM, SIG_DFL);
    handle(SIGINT, SIG_DFL);
    signalFd = -1;
    notifier_.reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
}

} // namespace mendra
