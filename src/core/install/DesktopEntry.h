#pragma once
#include <QMap>
#include <QString>

namespace mendra::DesktopEntry {

// Desktop entries (the freedesktop Desktop Entry format) for this program: the autostart entry that starts it
// at login, and the entry that makes it the handler of mendra:// URLs.

// The name of the program's icon in the desktop's icon theme (hicolor), which every entry gives.
inline const QString iconName = QStringLiteral("mendra");

// `text` as a value of type string: backslash, line breaks and tabs escaped.
QString escapedString(const QString& text);
// One argument of an Exec key, written so that the launcher runs it unchanged whatever it holds (spaces, quotes,
// "$", backquotes, backslashes, "%"): "%" doubled; with any character the format reserves, in double quotes with
// ", `, $ and \ escaped; then escaped as a string value.
QString execArgument(const QString& argument);

// The autostart entry that starts `program` at login.
QString autostartEntry(const QString& program);
// The entry that opens mendra:// URLs with `program`.
QString handlerEntry(const QString& program);

// The keys of the [Desktop Entry] group of `text`, values as written (escapes kept).
QMap<QString, QString> mainGroup(const QString& text);

} // namespace mendra::DesktopEntry
