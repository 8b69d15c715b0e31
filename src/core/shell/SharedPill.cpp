/*
 * Forwards states to the screen, dropping a hide from any party but the one shown last.
 */
#include "shell/SharedPill.h"

#include <QPointer>

namespace mendra {

void SharedPill::show(quint64 party, const PillState& state)
{
    if (state.kind() == PillState::Kind::hidden && party != owner_)
        return;
    owner_ = party;
    ++token_;
    screen_.show(state);
}

void SharedPill::showNotice(const PillState& state)
{
    show(shellParty, state);
    // Taken after show() has raised the token; an earlier value would never match and the notice
    // would stay.
    const qint64 mine = token_;
    QPointer<SharedPill> self(this);
    runAfter(sleeper_, noticeMs, this, [self, mine] {
        if (self && self->token_ == mine)
            self->show(shellParty, PillState::hidden());
    });
}

} // namespace mendra
