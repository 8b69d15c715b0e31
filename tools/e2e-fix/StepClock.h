#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>

namespace mendra {

// Where one fix spends its time. Each timed call of an adapter opens a scope of one kind ("focus", "box",
// "keys", "waits", ...) within the phase of the fix it falls in ("start", "read", "gate", "request", "write");
// its own time, less that of the scopes opened inside it, goes to "phase.kind". Reads of the box or the
// clipboard made after the fix was written count as "confirm". Scopes nest as the calls do: one fix at a time,
// GUI thread only.
class StepClock {
public:
    // Starts a fix: the figures of the last one are dropped, the phase is "start".
    void begin();
    void setPhase(const QString& phase) { phase_ = phase; }
    const QString& phase() const { return phase_; }
    // The fix has been written (into the box, or onto the clipboard for a paste): later reads confirm it.
    void markWritten() { written_ = true; }
    bool written() const { return written_; }

    // Milliseconds by "phase.kind".
    const QMap<QString, double>& figures() const { return ms_; }

    class Scope {
    public:
        // A read of the box or the clipboard: "confirm" once the fix has been written.
        enum class Read { no, yes };
        Scope(StepClock& clock, const char* kind, Read read = Read::no);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StepClock& clock_;
        QString step_;
        QElapsedTimer timer_;
        qint64 innerNs_ = 0;
    };

private:
    QString phase_ = QStringLiteral("start");
    bool written_ = false;
    QMap<QString, double> ms_;
    QList<Scope*> open_;
};

} // namespace mendra
