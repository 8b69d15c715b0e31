#pragma once
#include "support/Logger.h"
#include "support/PreferenceStore.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QTimer>

namespace mendra {

// The user's preferences in one JSON file, shared with other processes (a second copy of the program, the
// mendra-defaults tool, scripts). Every write is a read-modify-write of the file as it is now, under a lock file
// beside it that every writer takes, and replaces the file atomically (mode 0600): what another process wrote
// meanwhile is kept. The store watches the file and, when another process changed it, takes its values and emits
// changed(key) for each key whose value changed; its own writes are not signalled twice.
//
// Integers stay integers and doubles stay doubles. A file that cannot be parsed, at start or later, is moved
// aside, never overwritten, saying so in the log; the values in memory stay (none at start) and are written
// to a new file.
//
// A change is accepted when it is made, whether or not the file can be written (a full disk, a quota, a folder
// that cannot be written): it stays in memory, over whatever the file holds, and goes into the file with the
// next write that works, tried again every few seconds (retryMs), when another process changes the file, and
// when the store is flushed or destroyed. Once the file was moved aside, all of memory is owed to the new one.
// A kept change of a key another process wrote after it gives way to that newer value, but a count (setCount,
// replaceCounts) adds this process's increase to the other's. Meanwhile unsavedFolder() names the folder; the
// log says each problem once, and again when it changes, and names at the end what could not be written.
class JsonFilePreferenceStore final : public PreferenceStore {
    Q_OBJECT
public:
    JsonFilePreferenceStore(QString path, const Logger& log, QObject* parent = nullptr);

    // $XDG_CONFIG_HOME/mendra/preferences.json
    static QString defaultPath();

    QVariant object(const QString& key) const override { return values_.value(key); }
    QStringList keys() const override { return values_.keys(); }

    QString path() const { return path_; }
    // The lock file every writer takes: the preference file's path with ".lock" added.
    QString lockPath() const { return path_ + QStringLiteral(".lock"); }
    // Where an unreadable file was last moved, if one was.
    QString movedAsidePath() const { return movedAside_; }
    // True while every accepted change is in the file.
    bool lastSaveSucceeded() const { return !failing_; }
    std::optional<QString> unsavedFolder() const override;

    // Takes what is in the file now, as when the file is seen to change. The watcher calls it by itself.
    void reload();
    // Writes the changes not yet in the file, now. The retry timer calls it by itself; the destructor too.
    void flush();
    ~JsonFilePreferenceStore() override;

    // The file format, exposed for tests.
    static QByteArray serialise(const QHash<QString, QVariant>& values);
    static std::optional<QHash<QString, QVariant>> parse(const QByteArray& data);

    // How long a burst of changes to the file is let settle before it is read (another program may write it in
    // place, in more than one go).
    static constexpr int settleMs = 100;
    // How often a write that failed is tried again.
    static constexpr int retryMs = 5000;

protected:
    void storeValue(const QString& key, const QVariant& value) override;
    bool removeValue(const QString& key) override;
    void storeCount(const QString& key, const QVariant& value) override;

private:
    // The file as read under the lock.
    struct OnDisk {
        enum class State { missing, parsed, cannotOpen, unparseable };
        State state = State::missing;
        QHash<QString, QVariant> values;
        QString error; // cannotOpen: why
    };
    // What the file was when this store last read or wrote it: its own writes, and the temporary files of writes
    // that failed, wake the watch too, and must not be taken for another process's.
    struct Seen {
        OnDisk::State state = OnDisk::State::missing;
        QByteArray bytes;
        bool operator==(const Seen&) const = default;
    };
    // A change not yet in the file.
    struct Kept {
        std::optional<QVariant> value; // nothing: removed
        // The file's value the change was made over (invalid: absent; nothing: unknown, the file unreadable).
        // For a count, the value this process's increase is counted from.
        std::optional<QVariant> from;
        bool counting = false;
    };
    OnDisk read();
    static Seen look(const QString& path);
    // Nothing, or why the file could not be moved aside.
    std::optional<QString> moveAside();
    // All of memory is owed to a new file.
    void oweAll();
    void ensureFolder() const;
    // Nothing, or why the file could not be written.
    std::optional<QString> write(const QHash<QString, QVariant>& values);
    // Accepts the change of `key` (nothing = removes it) and writes it into the file's current values, unless
    // writing fails already: the retry takes it then. Answers whether the key was there, in memory or in the file.
    bool update(const QString& key, const std::optional<QVariant>& value, bool counting);
    // Under the lock, with the file as read: the file's values (the ones in memory when the file cannot be
    // read; none once it is moved aside) with the unsaved changes over them, written when that changes the file
    // and `mayWrite`. Memory takes them; answers the keys whose values changed, in order.
    QStringList save(const OnDisk& disk, bool mayWrite);
    // Makes `values` the store's values; answers the keys whose values changed, in order.
    QStringList take(const QHash<QString, QVariant>& values);
    // The unsaved changes are written (none left) or not: the retry, the log and the signal follow.
    void saved(bool ok, const QString& why);
    // Logs `line` unless `problem` is the one said last.
    void tell(const QString& problem, const QString& line);
    void announce(const QStringList& keys);
    void watch();

    QString path_;
    Logger log_;
    QHash<QString, QVariant> values_;
    // Accepted changes not yet in the file, by key; nothing for a removal.
    QHash<QString, Kept> unsaved_;
    bool failing_ = false; // the last write failed, and changes wait
    QString problem_;      // the one said last, until writing works
    QString lockProblem_;
    Seen seen_;
    QString movedAside_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QTimer retry_;
};

} // namespace mendra
