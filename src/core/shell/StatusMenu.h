#pragma once
#include "shell/StatusItem.h"
#include "shell/StatusMenuEntry.h"
#include "support/Logger.h"
#include "triggers/PollScheduler.h"
#include "triggers/ShortcutConflict.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

class FixStats;
class KeepMinePanel;
class LiveElement;
class LiveFocus;
class LoginItemService;
class PreferenceStore;
class ShellWindows;
class ShortcutRegistry;

// The status item's menu: its rows, what refreshes them and what each row does. Every title, mark and hidden flag
// is computed afresh from its inputs; the rows reach the status item when the menu is about to open, and also
// whenever an input may have changed (a preference written, a fix ended, the triggers re-applied, every minute
// for the date), because some trays show the menu without saying so first. GUI thread only.
class StatusMenu final : public QObject {
    Q_OBJECT
public:
    // The rows, top to bottom.
    enum Row {
        open,
        pause,
        firstSeparator,
        fixSelection,
        addWord,
        secondSeparator,
        language,
        week,
        streak,
        keyProblem,
        saveProblem,
        shortcutProblem,
        thirdSeparator,
        settings,
        loginProblem,
        login,
        accessibility,
        fourthSeparator,
        quit,
        rowCount,
    };

    // Everything must outlive the menu.
    struct Services {
        PreferenceStore* defaults = nullptr;
        const FixStats* stats = nullptr;
        StatusItem* item = nullptr;
        ShellWindows* windows = nullptr;
        KeepMinePanel* keepMine = nullptr;
        LoginItemService* loginItem = nullptr;
        ShortcutRegistry* shortcuts = nullptr;
        LiveFocus* focus = nullptr; // none: no box can be read
        PollScheduler* scheduler = nullptr;
        LogSink* log = nullptr;
        qint64 ownPid = 0;          // boxes of this process are not "the box the user was in"
        std::function<void()> fix;  // the fix entry with the trigger "menu"
        std::function<void()> syncTriggers;
        std::function<std::optional<QString>()> keyTriggerProblem;
        // The device-key storage problem; nothing without a problem or without a client.
        std::function<std::optional<QString>()> keyStorageProblem;
        std::function<void()> quit;
    };

    // `launchCheck`: the fix shortcut's conflict found at launch, if any.
    StatusMenu(Services services, std::optional<ShortcutCheck> launchCheck, QObject* parent = nullptr);
    ~StatusMenu() override;

    // Puts the status item up with its rows.
    void build();
    // The menu is about to open: remembers the box the user is in and refreshes.
    void menuWillOpen();
    // Recomputes the rows and hands them to the status item when they changed.
    void refresh();
    // The same, once the current turn of the event loop is over; several asks make one refresh.
    void refreshSoon();

    // The rows as they should read now.
    QList<StatusMenuEntry> rows() const;

    // What a chosen row does.
    void choose(const StatusMenuEntry& row);
    void togglePause();
    void menuAddWord();
    // An empty code removes the preference, which reads as auto.
    void pickLanguage(const QString& code);
    void toggleLogin();
    void openLoginItems();

private:
    std::shared_ptr<LiveElement> boxOutside(std::shared_ptr<LiveElement> element) const;
    std::optional<QString> shortcutProblemLine() const;

    Services services_;
    std::optional<ShortcutCheck> launchCheck_;
    Logger log_;
    std::optional<QList<StatusMenuEntry>> shown_;
    std::shared_ptr<LiveElement> openedOver_; // the box focused when the menu last opened
    bool refreshQueued_ = false;
    PollScheduler::Cancel stopMinutes_;
};

} // namespace mendra
