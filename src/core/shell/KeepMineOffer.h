#pragma once
#include "fix/TextSpan.h"
#include "fix/TextTarget.h"
#include "shell/KeepMinePanel.h"
#include "support/PreferenceStore.h"
#include "words/KeepMineSession.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mendra {

// What the shell offers after a live fix was delivered: the note about learned words, and the changes the user
// may keep, each put back into the box when the fix was written there.
namespace KeepMineOffer {

// "Learned “a”, “b”. It stays as you write it; remove it in Settings."; nothing without learned words.
std::optional<QString> learnedNote(const QStringList& learned);

// Keeping a change adds the user's word to the personal dictionary, then puts it back through `session` when
// there is one, and answers the row's text. Answers the empty text once `defaults` is gone.
KeepMinePanel::KeepAction keepAction(QPointer<PreferenceStore> defaults, std::shared_ptr<KeepMineSession> session);

// The whole offer. `target` and `span` tell where the fix was written, when it was.
void offer(KeepMinePanel& panel, PreferenceStore& defaults, const QString& original, const QString& fixed,
           const std::shared_ptr<TextTarget>& target, const std::optional<TextSpan>& span,
           const QStringList& learned);

} // namespace KeepMineOffer
} // namespace mendra
