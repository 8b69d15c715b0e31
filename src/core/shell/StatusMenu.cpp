#include "shell/StatusMenu.h"

#include "capture/LiveFocus.h"
#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "shell/AddSelectedWord.h"
#include "shell/Brand.h"
#include "shell/KeepMinePanel.h"
#include "shell/MenuShortcut.h"
#include "shell/ShellWindows.h"
#include "triggers/ShortcutRegistry.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"

#include <QPointer>
#include <QTimer>

namespace mendra {

namespace {

using A = StatusMenuAction;

// Appended to a problem line whose row opens Settings.
const QString changeIt = QStringLiteral(" Change it...");
// The date moves the week and the streak on.
constexpr double minuteSeconds = 60;

StatusMenuEntry item(const QString& title, A action)
{
    StatusMenuEntry entry;
    entry.title = title;
    entry.action = action;
    return entry;
}

// A row with a key that acts while the menu is open.
StatusMenuEntry keyed(const QString& title, A action, const QString& key)
{
    StatusMenuEntry entry = item(title, action);
    entry.shortcut = key;
    entry.menuKey = true;
    return entry;
}

StatusMenuEntry hidden(A action)
{
    StatusMenuEntry entry = item({}, action);
    entry.visible = false;
    return entry;
}

// The language submenu: every case, the first followed by a separator; checked by refresh().
StatusMenuEntry languageMenu()
{
    StatusMenuEntry menu = item(QStringLiteral("Language"), A::none);
    menu.kind = StatusMenuEntry::Kind::submenu;
    for (const FixLanguage language : FixLanguage::allCases()) {
        StatusMenuEntry choice = item(language.displayName(), A::pickLanguage);
        choice.represented = language.rawValue();
        choice.checkable = true;
        menu.children << choice;
        if (language == FixLanguage::auto_)
            menu.children << StatusMenuEntry::separator();
    }
    return menu;
}

// The rows as built, before any refresh.
QList<StatusMenuEntry> layout()
{
    QList<StatusMenuEntry> rows(StatusMenu::rowCount);
    rows[StatusMenu::open] = item(QStringLiteral("Open ") + Brand::name, A::showHome);
    rows[StatusMenu::pause] = item(QStringLiteral("Pause"), A::togglePause);
    rows[StatusMenu::firstSeparator] = StatusMenuEntry::separator();
    rows[StatusMenu::fixSelection] = item(QStringLiteral("Fix Selection"), A::menuFix);
    rows[StatusMenu::addWord] = item(QStringLiteral("Add Selected Word to Dictionary"), A::menuAddWord);
    rows[StatusMenu::secondSeparator] = StatusMenuEntry::separator();
    rows[StatusMenu::language] = languageMenu();
    rows[StatusMenu::week] = item({}, A::showHome);
    rows[StatusMenu::streak] = hidden(A::showHome);
    rows[StatusMenu::keyProblem] = hidden(A::none);
    rows[StatusMenu::keyProblem].title = QStringLiteral("Can't save your device key");
    rows[StatusMenu::keyProblem].enabled = false;
    rows[StatusMenu::saveProblem] = hidden(A::none);
    rows[StatusMenu::saveProblem].enabled = false;
    rows[StatusMenu::shortcutProblem] = hidden(A::showSettings);
    rows[StatusMenu::thirdSeparator] = StatusMenuEntry::separator();
    rows[StatusMenu::settings] = keyed(QStringLiteral("Settings..."), A::showSettings, QStringLiteral("Ctrl+,"));
    rows[StatusMenu::loginProblem] = hidden(A::openLoginItems);
    rows[StatusMenu::login] = item(LaunchAtLogin::toggleLabel(), A::toggleLogin);
    rows[StatusMenu::login].checkable = true;
    rows[StatusMenu::accessibility] = item(QStringLiteral("Accessibility Permission..."), A::showOnboarding);
    rows[StatusMenu::fourthSeparator] = StatusMenuEntry::separator();
    rows[StatusMenu::quit] = keyed(QStringLiteral("Quit ") + Brand::name, A::quit, QStringLiteral("Ctrl+Q"));
    return rows;
}

void showLine(StatusMenuEntry& row, const std::optional<QString>& text)
{
    row.visible = text.has_value();
    row.title = text.value_or(QString());
}

} // namespace

StatusMenu::StatusMenu(Services services, std::optional<ShortcutCheck> launchCheck, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      launchCheck_(std::move(launchCheck)),
      log_(*services_.log, LogCategory::app)
{
}

StatusMenu::~StatusMenu()
{
    if (stopMinutes_)
        stopMinutes_();
}

void StatusMenu::build()
{
    QPointer<StatusMenu> self(this);
    services_.item->build({[self] {
                               if (self)
                                   self->menuWillOpen();
                           },
                           [self](const StatusMenuEntry& row) {
                               if (self)
                                   self->choose(row);
                           }});
    refresh();
    if (services_.scheduler && !stopMinutes_)
        stopMinutes_ = services_.scheduler->schedule(minuteSeconds, [self] {
            if (self)
                self->refresh();
        });
}

void StatusMenu::menuWillOpen()
{
    openedOver_ = services_.focus ? boxOutside(services_.focus->focusedElement()) : nullptr;
    refresh();
}

void StatusMenu::refresh()
{
    QList<StatusMenuEntry> now = rows();
    if (shown_ && *shown_ == now)
        return;
    services_.item->setMenu(now);
    shown_ = std::move(now);
}

void StatusMenu::refreshSoon()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

QList<StatusMenuEntry> StatusMenu::rows() const
{
    const PreferenceStore& defaults = *services_.defaults;
    QList<StatusMenuEntry> rows = layout();

    if (const auto fixShortcut = services_.shortcuts->shortcut(ShortcutRegistry::Name::fixSelection))
        rows[fixSelection].shortcut = MenuShortcut::portable(*fixShortcut);

    // 1. The language in use carries the mark; an absent or unknown preference reads as auto.
    const FixLanguage chosen = MendraSettings::language(defaults);
    for (StatusMenuEntry& choice : rows[language].children)
        if (choice.kind == StatusMenuEntry::Kind::item)
            choice.checked = choice.represented == chosen.rawValue();

    // 2. Launch at login, and the line of a change that failed or of the desktop that switched it off.
    rows[login].checked = LaunchAtLogin::isOn(*services_.loginItem, defaults);
    showLine(rows[loginProblem], LaunchAtLogin::problem(*services_.loginItem, defaults));

    // 3. Pause or resume.
    if (MendraSettings::isPaused(defaults))
        rows[pause].title = QStringLiteral("Resume");

    // 4. The device key that cannot be kept, while that lasts.
    rows[keyProblem].visible = services_.keyStorageProblem && services_.keyStorageProblem().has_value();

    // Changes that cannot be saved, while that lasts.
    showLine(rows[saveProblem], MendraSettings::saveProblem(defaults));

    // 5. and 6. The week's fixes, and the streak from one day on.
    rows[week].title = services_.stats->thisWeek().menuTitle();
    showLine(rows[streak], services_.stats->streak().menuTitle());

    // 7. A shortcut or key trigger that does not work.
    showLine(rows[shortcutProblem], shortcutProblemLine());
    return rows;
}

std::optional<QString> StatusMenu::shortcutProblemLine() const
{
    // The launch-time conflict counts only while the same shortcut is recorded: it is not checked again.
    if (launchCheck_ && services_.shortcuts->shortcut(ShortcutRegistry::Name::fixSelection) == launchCheck_->taken)
        return launchCheck_->message() + changeIt;
    if (services_.keyTriggerProblem) {
        if (const auto problem = services_.keyTriggerProblem())
            return *problem + changeIt;
    }
    return std::nullopt;
}

void StatusMenu::choose(const StatusMenuEntry& row)
{
    switch (row.action) {
    case A::none:
        return;
    case A::showHome:
        services_.windows->showHome();
        return;
    case A::togglePause:
        togglePause();
        return;
    case A::menuFix:
        services_.fix();
        return;
    case A::menuAddWord:
        menuAddWord();
        return;
    case A::pickLanguage:
        pickLanguage(row.represented);
        return;
    case A::showSettings:
        services_.windows->showSettings();
        return;
    case A::openLoginItems:
        openLoginItems();
        return;
    case A::toggleLogin:
        toggleLogin();
        return;
    case A::showOnboarding:
        services_.windows->showOnboarding();
        return;
    case A::quit:
        services_.quit();
        return;
    }
}

void StatusMenu::togglePause()
{
    PreferenceStore& defaults = *services_.defaults;
    defaults.setBool(MendraSettings::pausedKey, !MendraSettings::isPaused(defaults));
    services_.syncTriggers();
    refresh();
}

std::shared_ptr<LiveElement> StatusMenu::boxOutside(std::shared_ptr<LiveElement> element) const
{
    if (!element)
        return nullptr;
    const auto pid = element->pid();
    // The program's own boxes answer only from the event loop this call holds up.
    if (!pid || *pid == services_.ownPid)
        return nullptr;
    return element;
}

void StatusMenu::menuAddWord()
{
    // The box focused now; where the menu took the focus away on its way, the one focused when it opened.
    std::shared_ptr<LiveElement> box = services_.focus ? boxOutside(services_.focus->focusedElement()) : nullptr;
    if (!box)
        box = openedOver_;
    DictionaryStore dictionary(*services_.defaults);
    const AddSelectedWord::Answer answer = AddSelectedWord::run(box.get(), dictionary);
    log_.log(QStringLiteral("add word: ") + AddSelectedWord::caseName(answer.result));
    services_.keepMine->showNote(answer.message);
}

void StatusMenu::pickLanguage(const QString& code)
{
    if (code.isEmpty())
        services_.defaults->remove(MendraSettings::languageKey);
    else
        services_.defaults->setString(MendraSettings::languageKey, code);
    refresh();
}

void StatusMenu::toggleLogin()
{
    PreferenceStore& defaults = *services_.defaults;
    LoginItemService& loginItem = *services_.loginItem;
    if (const auto failure = LaunchAtLogin::set(!LaunchAtLogin::isOn(loginItem, defaults), loginItem, defaults))
        log_.error(QStringLiteral("launch at login: ") + *failure);
    refresh();
}

void StatusMenu::openLoginItems()
{
    // The desktop has no pane of login items: the switch and its problem are in Settings.
    services_.windows->showSettings();
}

} // namespace mendra
