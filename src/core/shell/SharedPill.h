#pragma once
#include "shell/PillPresenter.h"
#include "support/Sleeper.h"

#include <QObject>

#include <memory>

namespace mendra {

// The one pill that every pipeline and the shell's own notices show through. Each of them shows through a
// party of its own, and a party's take-down (hidden) takes the pill down only while the state on screen is that
// party's: a pipeline's late take-down leaves the shell's notice up, and the other way round. The count of
// states shown is the dismiss token of the shell's notices. GUI thread only.
class SharedPill final : public QObject {
    Q_OBJECT
public:
    // How long the shell's own notices stay (the device-key problem, the probe results).
    static constexpr int noticeMs = 2000;

    class Party final : public PillPresenter {
    public:
        void show(const PillState& state) override { pill_.show(id_, state); }

    private:
        friend class SharedPill;
        Party(SharedPill& pill, quint64 id) : pill_(pill), id_(id) {}
        SharedPill& pill_;
        quint64 id_;
    };

    // `screen` and `sleeper` must outlive the pill.
    SharedPill(PillPresenter& screen, Sleeper& sleeper, QObject* parent = nullptr)
        : QObject(parent), screen_(screen), sleeper_(sleeper)
    {
    }

    // A presenter for one pipeline; it must not outlive the pill.
    std::unique_ptr<Party> party() { return std::unique_ptr<Party>(new Party(*this, nextParty_++)); }

    // Shows a notice of the shell, then hides it noticeMs later unless something else was shown by then.
    void showNotice(const PillState& state);

    // The number of states shown so far.
    qint64 token() const { return token_; }

private:
    static constexpr quint64 shellParty = 0;
    void show(quint64 party, const PillState& state);

    PillPresenter& screen_;
    Sleeper& sleeper_;
    quint64 nextParty_ = shellParty + 1;
    quint64 owner_ = shellParty; // whose state is on screen
    qint64 token_ = 0;
};

} // namespace mendra
