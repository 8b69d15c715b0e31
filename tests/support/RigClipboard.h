#pragma once
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// The desktop's clipboard as other programs in the X session of scripts/xsession-rig use it: xclip as another
// client that writes and reads it, and an application of our own that owns it with several types.
namespace mendra::rig {

// Runs `program` to its end while this process's event loop runs, so that this process keeps answering
// other clients (it may own the clipboard the program reads). Its standard output, or nothing when it failed
// or did not end within `timeoutMs`.
std::optional<QByteArray> runToEnd(const QString& program, const QStringList& args, int timeoutMs = 15000);

// xclip takes the clipboard with `data` under `target` (its own text targets when none is given) and serves it
// from the background until another client takes the clipboard.
bool xclipWrite(const QByteArray& data, const QString& target = {});
// What the clipboard's owner gives xclip for `target`.
std::optional<QByteArray> xclipRead(const QString& target);

// Another application owning the clipboard: each MIME type with the bytes of its file, and types it lists but
// never delivers (once asked for one it answers nobody any more).
class ClipboardOwner {
public:
    // Waits until it owns the clipboard; nothing when it does not.
    static std::unique_ptr<ClipboardOwner> start(const QMap<QString, QString>& files, const QStringList& never = {});

    // One target as an owner of our making answers it: under `type`, in units of `format` bits.
    struct Form {
        QString target;
        QString type;
        int format = 8;
        QByteArray data;
    };
    // An owner that lists the targets in this order and answers each in its form
    // (tests/e2e/fixtures/ClipboardFormsFixture.cpp), what is larger than 256 KiB in increments, each `paceMs`
    // after the reader took the last; nothing when it does not come to own the clipboard.
    static std::unique_ptr<ClipboardOwner> startWithForms(const QList<Form>& targets, int paceMs = 0);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

private:
    ClipboardOwner() = default;
    // Starts `program` with `args` as `owner` and waits for it to say it owns the clipboard.
    static std::unique_ptr<ClipboardOwner> launch(std::unique_ptr<ClipboardOwner> owner, const QString& program,
                                                  const QStringList& args);
    QProcess process_;
    QTemporaryDir files_; // large data, handed to the owner as files
};

// A clipboard manager running in the session (tests/e2e/fixtures/ClipboardManagerFixture.cpp): it keeps the
// clipboard of a program that hands it over before it quits.
class ClipboardManager {
public:
    // What it reads besides a save it is asked for.
    enum class Reads { savesAlone, everyCopy };
    // Waits until it manages the clipboard; nothing when it does not.
    static std::unique_ptr<ClipboardManager> start(Reads reads = Reads::savesAlone);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    // The targets kept by each save so far (-1 for a save that failed).
    QList<int> saves();
    // The targets that came in each read of a new clipboard so far (-1 for one that failed); with everyCopy.
    QList<int> reads();
    qint64 pid() const { return process_.processId(); }

private:
    ClipboardManager() = default;
    QProcess process_;
    void readLines();
    QList<int> saves_;
    QList<int> reads_;
};

} // namespace mendra::rig
