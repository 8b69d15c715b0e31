#pragma once
#include "shell/PillPresenter.h"
#include "support/Sleeper.h"

#include <QObject>
#include <QPointer>

namespace mendra {

// The one pill every run shows through. It counts the states shown, and that count is the dismiss token of the
// shell's own short notices: a notice takes the pill down later only when nothing else was shown meanwhile,
// so a fix started during the wait keeps its pill. GUI thread only.
class CountingPillPresenter final : public QObject, public PillPresenter {
    Q_OBJECT
public:
    // How long the shell's own notices stay (the device-key problem, the probe results).
    static constexpr int noticeMs = 2000;

    // `inner` must outlive this presenter.
    explicit CountingPillPresenter(PillPresenter& inner, Sleeper& sleeper, QObject* parent = nullptr)
        : QObject(parent), inner_(inner), sleeper_(sleeper) {}

    void show(const PillState& state) override
    {
        ++token_;
        inner_.show(state);
    }

    qint64 token() const { return token_; }
    // Hides the pill unless another state was shown after the one that left `token`.
    void hideIfStill(qint64 token)
    {
        if (token == token_)
            show(PillState::hidden());
    }

    // Shows `state`, then hides it noticeMs later unless something else was shown by then.
    void showNotice(const PillState& state)
    {
        show(state);
        const qint64 mine = token_;
        QPointer<CountingPillPresenter> self(this);
        runAfter(sleeper_, noticeMs, this, [self, mine] {
            if (self)
                self->hideIfStill(mine);
        });
    }

private:
    PillPresenter& inner_;
    Sleeper& sleeper_;
    qint64 token_ = 0;
};

} // namespace mendra
