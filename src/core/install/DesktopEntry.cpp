/*
 * Writes desktop entries for the program and reads the main group of an entry's text. Both entry
 * functions add their own keys to a common block. The program's path in Exec passes through
 * execArgument(), which applies the command line's quoting first and the string escaping second,
 * the reverse of the order in which a launcher undoes them. mainGroup() leaves the escapes in
 * place.
 */
#include "install/DesktopEntry.h"

#include "shell/Brand.h"

#include <QStringList>

namespace mendra::DesktopEntry {

QString escapedString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The path /a$b is first quoted as "/a\$b", and the string escaping then doubles the backslash:
// "/a\\$b". A single backslash in the argument ends as four.
QString execArgument(const QString& argument)
{
    // Quoted only when it must be: xdg-open's own reader of Exec takes quotes literally.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out = quote ? QStringLiteral("\"") : QString();
    for (const QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        out += c;
        // A percent sign starts a field code in Exec, so 50% is written 50%%; that alone needs no
        // quotes.
        if (c == u'%')
            out += u'%';
    }
    if (quote)
        out += u'"';
    return escapedString(out);
}

namespace {

// An entry of this program: what every entry says, then `lines`.
QString entry(const QStringList& lines)
{
    const QStringList common{
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.4"),
        QStringLiteral("Name=") + Brand::name,
        QStringLiteral("Comment=Fixes the spelling and grammar of what you write, in any application"),
        QStringLiteral("Icon=") + iconName,
        QStringLiteral("Terminal=false"),
        QStringLiteral("StartupNotify=false"),
    };
    return QStringLiteral("[Desktop Entry]\n") + (common + lines).join(u'\n') + u'\n';
}

} // namespace

QString autostartEntry(const QString& program)
{
    // TryExec holds a plain path and not a command line, so it gets only the string escaping.
    return entry({
        QStringLiteral("Exec=") + execArgument(program),
        QStringLiteral("TryExec=") + escapedString(program),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
    });
}

QString handlerEntry(const QString& program)
{
    // %u is added outside execArgument(), which would double its percent sign; the launcher puts
    // the URL there.
    return entry({
        QStringLiteral("Exec=") + execArgument(program) + QStringLiteral(" %u"),
        QStringLiteral("Categories=Utility;TextTools;"),
        QStringLiteral("MimeType=x-scheme-handler/mendra;"),
    });
}

QMap<QString, QString> mainGroup(const QString& text)
{
    QMap<QString, QString> keys;
    bool inMain = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMain = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // The first equals sign splits the line, so a value may contain more of them; a line with
        // no key before it is dropped.
        if (!inMain || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Of a key given twice, the first value stays.
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return keys;
}

} // namespace mendra::DesktopEntry
