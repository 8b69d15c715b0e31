#pragma once
#include "triggers/Trigger.h"

#include <QString>

// The Settings window's own words: its title, the labels of its rows and the footers under its sections.
namespace mendra::SettingsCopy {

QString title();

inline const QString fixSelectionLabel = QStringLiteral("Fix selection:");
inline const QString shortcutLabel = QStringLiteral("Shortcut:");
inline const QString languageLabel = QStringLiteral("Language:");
inline const QString dictionaryHeader = QStringLiteral("Your dictionary");
inline const QString offerKeepMineLabel = QStringLiteral("Offer \u201CKeep mine\u201D after a fix");
inline const QString showStatusLabel = QStringLiteral("Show status");
inline const QString soundLabel = QStringLiteral("Soft sound when a fix is done");
inline const QString milestonesLabel = QStringLiteral("Milestone notifications");

// Names the key left of 1 as the active layout types it (KeyboardLayout).
QString triggerFooter(const KeyboardLayout& layout);
QString fixLevelFooter();
QString dictionaryFooter();
QString notificationsFooter();

} // namespace mendra::SettingsCopy
