/*
 * Turns a delivered fix into what the panel shows and into the action behind its rows. offer()
 * collects the changes, makes a session only when it knows where the fix was written, and hands
 * both to the panel. The action runs later, when the user keeps a change, so it shares ownership
 * of the session but only watches the preference store.
 */
#include "shell/KeepMineOffer.h"

#include "fix/Settings.h"
#include "words/DictionaryStore.h"
#include "words/KeepMine.h"
#include "words/KeepMineSession.h"

namespace mendra::KeepMineOffer {

std::optional<QString> learnedNote(const QStringList& learned)
{
    if (learned.isEmpty())
        return std::nullopt;
    QStringList quoted;
    for (const QString& word : learned)
        quoted << u'\u201C' + word + u'\u201D';
    return QStringLiteral("Learned ") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(". It stays as you write it; remove it in Settings.");
}

KeepMinePanel::KeepAction keepAction(QPointer<PreferenceStore> defaults, std::shared_ptr<KeepMineSession> session)
{
    return [defaults, session](const WordEdit& edit) {
        if (!defaults)
            return QString();
        // The word is added even without a session; outcome then stays empty, and the note is made
        // from the dictionary's answer alone.
        const auto added = DictionaryStore(*defaults).add(edit.change.original);
        std::optional<KeepMine::Outcome> outcome;
        if (session)
            outcome = session->keep(edit);
        return KeepMine::note(outcome, added);
    };
}

void offer(KeepMinePanel& panel, PreferenceStore& defaults, const QString& original, const QString& fixed,
           const std::shared_ptr<TextTarget>& target, const std::optional<TextSpan>& span,
           const QStringList& learned)
{
    const auto note = learnedNote(learned);
    // With the setting off the texts are not compared, but a note about learned words still shows.
    const QList<WordEdit> changes =
        MendraSettings::offerKeepMine(defaults) ? WordChanges::edits(original, fixed) : QList<WordEdit>();
    if (changes.isEmpty()) {
        // With neither changes nor a note the panel is not touched.
        if (note)
            panel.showNote(*note);
        return;
    }
    std::shared_ptr<KeepMineSession> session;
    if (target && span)
        session = std::make_shared<KeepMineSession>(target, *span, fixed);
    panel.offer(changes, note, keepAction(QPointer<PreferenceStore>(&defaults), session));
}

} // namespace mendra::KeepMineOffer
