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

// Toolkits whose text boxes answer that they took a text set over the accessibility interface and keep their own
// (Gecko: Firefox, Thunderbird and every other program built on it). Their programs take the clipboard route.
inline const QSet<QString> writeIgnoringToolkits = {
    QStringLiteral("Gecko"),
};

// Terminal emulators, by window class, in lower case: the class is compared without case, since programs have
// changed the case of theirs from one version to the next. A terminal hands Ctrl+C to the job it runs as an
// interrupt, and Ctrl+A and Ctrl+V to the shell: no fix is made in one, and no synthetic key goes to one. Most of
// them are not on the accessibility bus; those that are show a terminal role as well.
inline const QSet<QString> terminalClasses = {
    QStringLiteral("xterm"),          // xterm, and aterm under its class
    QStringLiteral("uxterm"),
    QStringLiteral("urxvt"),          // rxvt-unicode, urxvtc
    QStringLiteral("rxvt"),
    QStringLiteral("st"),
    QStringLiteral("st-256color"),
    QStringLiteral("alacritty"),
    QStringLiteral("kitty"),
    QStringLiteral("org.wezfurlong.wezterm"),
    QStringLiteral("foot"),
    QStringLiteral("footclient"),
    QStringLiteral("konsole"),
    QStringLiteral("yakuake"),
    QStringLiteral("gnome-terminal"),
    QStringLiteral("gnome-terminal-server"),
    QStringLiteral("kgx"),            // GNOME Console
    QStringLiteral("org.gnome.console"),
    QStringLiteral("org.gnome.ptyxis"),
    QStringLiteral("xfce4-terminal"),
    QStringLiteral("terminator"),
    QStringLiteral("tilix"),
    QStringLiteral("guake"),
    QStringLiteral("tilda"),
    QStringLiteral("lxterminal"),
    QStringLiteral("qterminal"),
    QStringLiteral("mate-terminal"),
    QStringLiteral("sakura"),
    QStringLiteral("terminology"),
    QStringLiteral("roxterm"),
    QStringLiteral("termite"),
    QStringLiteral("deepin-terminal"),
    QStringLiteral("cool-retro-term"),
    QStringLiteral("eterm"),
    QStringLiteral("aterm"),
    QStringLiteral("mlterm"),
    QStringLiteral("zutty"),
    QStringLiteral("com.mitchellh.ghostty"),
    QStringLiteral("hyper"),
    QStringLiteral("tabby"),
};

// Whether a window of class `windowClass` is a terminal's.
inline bool isTerminal(const QString& windowClass)
{
    return terminalClasses.contains(windowClass.toLower());
}

} // namespace RouteTables
} // namespace mendra
