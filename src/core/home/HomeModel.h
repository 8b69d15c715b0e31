#pragma once
#include "triggers/HotkeyCombo.h"
#include "words/CorrectionTally.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"
#include "words/Kept.h"
#include "words/Streak.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

namespace mendra {

// What the Home window shows, read once when it is shown: this week's figures and kept counts, the streak, the
// last 28 days and the most common corrections; besides them the recorded fix shortcut, and the handles the
// cards need (the try-it text view, the dictionary store, the correction tally). Only the shortcut follows the
// preferences while the window is open, and only the corrections change through the model (Clear). Assigning a
// value equal to the one held notifies nobody. GUI thread only.
class HomeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 fixes READ fixes NOTIFY weekChanged)
    Q_PROPERTY(qint64 wordsChecked READ wordsChecked NOTIFY weekChanged)
    Q_PROPERTY(qint64 wordsCorrected READ wordsCorrected NOTIFY weekChanged)
    Q_PROPERTY(QString keptRateText READ keptRateText NOTIFY keptChanged)
    Q_PROPERTY(qint64 streakDays READ streakDays NOTIFY streakChanged)
    Q_PROPERTY(bool fixedToday READ fixedToday NOTIFY streakChanged)
    // [{date, fixes}], oldest first.
    Q_PROPERTY(QVariantList activity READ activityList NOTIFY activityChanged)
    // [{original, fixed, count}], most common first.
    Q_PROPERTY(QVariantList corrections READ correctionList NOTIFY correctionsChanged)
    Q_PROPERTY(bool correctionsUnreadable READ correctionsUnreadable NOTIFY correctionsUnreadableChanged)
    // {key, modifiers}, or null without a recorded shortcut.
    Q_PROPERTY(QVariant shortcut READ shortcutValue NOTIFY shortcutChanged)
public:
    static constexpr int activityDays = 28;
    static constexpr int correctionRows = 6;

    // Reads the figures now; keeps no hold on `stats`. The stores' preferences must outlive the model.
    HomeModel(const FixStats& stats, CorrectionTally tally, DictionaryStore words, QObject* parent = nullptr);

    const WeekStats& week() const { return week_; }
    const std::optional<KeptCounts>& kept() const { return kept_; }
    const Streak& streak() const { return streak_; }
    const std::vector<DayCount>& activity() const { return activity_; }
    const std::vector<CorrectionCount>& corrections() const { return corrections_; }
    const std::optional<HotkeyCombo>& shortcut() const { return shortcut_; }
    bool correctionsUnreadable() const { return correctionsUnreadable_; }

    void setWeek(const WeekStats& week);
    void setKept(const std::optional<KeptCounts>& kept);
    void setStreak(const Streak& streak);
    void setActivity(const std::vector<DayCount>& activity);
    void setCorrections(const std::vector<CorrectionCount>& corrections);
    void setShortcut(const std::optional<HotkeyCombo>& shortcut);
    void setCorrectionsUnreadable(bool unreadable);

    // The try-it box's text view, registered by its editor; empty once that view is gone.
    QObject* tryTextView() const { return tryTextView_.data(); }
    void setTryTextView(QObject* view) { tryTextView_ = view; }
    DictionaryStore& words() { return words_; }
    CorrectionTally& tally() { return tally_; }

    // Clear: forgets every stored pair, then shows what the store holds afterwards.
    Q_INVOKABLE void clearCorrections();

    qint64 fixes() const { return week_.fixes; }
    qint64 wordsChecked() const { return week_.words; }
    qint64 wordsCorrected() const { return week_.corrections; }
    QString keptRateText() const;
    qint64 streakDays() const { return streak_.days; }
    bool fixedToday() const { return streak_.fixedToday; }
    QVariantList activityList() const;
    QVariantList correctionList() const;
    QVariant shortcutValue() const;

signals:
    void weekChanged();
    void keptChanged();
    void streakChanged();
    void activityChanged();
    void correctionsChanged();
    void correctionsUnreadableChanged();
    void shortcutChanged();

private:
    WeekStats week_;
    std::optional<KeptCounts> kept_;
    Streak streak_;
    std::vector<DayCount> activity_;
    std::vector<CorrectionCount> corrections_;
    std::optional<HotkeyCombo> shortcut_;
    bool correctionsUnreadable_ = false;
    QPointer<QObject> tryTextView_;
    DictionaryStore words_;
    CorrectionTally tally_;
};

} // namespace mendra
