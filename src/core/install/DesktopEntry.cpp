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

QString execArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    quoted += u'"';
    return escapedString(quoted);
}

namespace {

QString entry(const QStringList& lines)
{
    return QStringLiteral("[Desktop Entry]\n") + lines.join(u'\n') + u'\n';
}

const QString comment = QStringLiteral("Fixes the spelling and grammar of what you write, in any application");

} // namespace

QString autostartEntry(const QString& program)
{
    return entry({
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.4"),
        QStringLiteral("Name=") + Brand::name,
        QStringLiteral("Comment=") + comment,
        QStringLiteral("Exec=") + execArgument(program),
        QStringLiteral("TryExec=") + escapedString(program),
        QStringLiteral("Terminal=false"),
        QStringLiteral("StartupNotify=false"),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
    });
}

QString handlerEntry(const QString& program)
{
    return entry({
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.4"),
        QStringLiteral("Name=") + Brand::name,
        QStringLiteral("Comment=") + comment,
        QStringLiteral("Exec=") + execArgument(program) + QStringLiteral(" %u"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Utility;TextTools;"),
        QStringLiteral("MimeType=x-scheme-handler/mendra;"),
        QStringLiteral("StartupNotify=false"),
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
        if (!inMain || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return keys;
}

} // namespace mendra::DesktopEntry
