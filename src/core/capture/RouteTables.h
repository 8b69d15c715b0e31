#pragma once
#include <QSet>
#include <QStringList>

namespace mendra {

// The applications that the readers treat apart, by bundle identifier. On Linux the identifier is the class
// part of WM_CLASS, so each table holds the desktop identifiers of the same applications too. Prefixes match
// case-sensitively; the paste set matches exactly.
namespace RouteTables {

// Code editors whose Copy with nothing selected copies the whole current line.
inline const QStringList lineCopyEditors = {
    QStringLiteral("com.microsoft.VSCode"),
    QStringLiteral("com.jetbrains."),
    QStringLiteral("com.sublimetext."),
    QStringLiteral("Code"),         // VS Code
    QStringLiteral("VSCodium"),
    QStringLiteral("jetbrains-"),   // jetbrains-idea, jetbrains-pycharm, ...
    QStringLiteral("Sublime_text"),
};

// Applications that never take the clipboard route although some of them are built on Electron: the
// line-copy editors and one more editor of that kind.
inline const QStringList lineCopyPrefixes = lineCopyEditors + QStringList{
    QStringLiteral("com.todesktop.230313mzl4w4u92"),
    QStringLiteral("Cursor"),
};

// Chat and notes applications that always take the clipboard route.
inline const QSet<QString> pasteBundles = {
    QStringLiteral("com.tinyspeck.slackmacgap"),
    QStringLiteral("com.hnc.Discord"),
    QStringLiteral("notion.id"),
    QStringLiteral("com.microsoft.teams2"),
    QStringLiteral("com.microsoft.teams"),
    QStringLiteral("Slack"),
    QStringLiteral("discord"),
    QStringLiteral("Notion"),
    QStringLiteral("teams-for-linux"),
    QStringLiteral("Microsoft Teams - Preview"),
    // Browsers built on Chromium, by window class: their text boxes offer no way to set text over
    // accessibility, so they go the way of Electron applications.
    QStringLiteral("Chromium"),
    QStringLiteral("Chromium-browser"),
    QStringLiteral("Google-chrome"),
    QStringLiteral("Google-chrome-beta"),
    QStringLiteral("Google-chrome-unstable"),
    QStringLiteral("Brave-browser"),
    QStringLiteral("Microsoft-edge"),
    QStringLiteral("Microsoft-edge-beta"),
    QStringLiteral("Microsoft-edge-dev"),
    QStringLiteral("Vivaldi-stable"),
};

} // namespace RouteTables
} // namespace mendra
