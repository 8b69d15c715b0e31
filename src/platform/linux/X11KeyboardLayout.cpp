#include "X11KeyboardLayout.h"

#include "X11Display.h"

#include <QList>

namespace mendra::X11KeyboardLayout {

KeyboardFamily familyOfModel(const QString& model)
{
    const QString base = model.section(u'+', 0, 0).trimmed().toLower();
    if (base == u"pc102" || base == u"pc105" || base == u"applealu_iso")
        return KeyboardFamily::iso;
    if (base == u"jp106" || base == u"applealu_jis")
        return KeyboardFamily::jis;
    return KeyboardFamily::ansi;
}

KeyboardFamily family(const X11Display& display)
{
    // Rules, model, layout, variant and options, each ended by a zero byte.
    const auto names = display.property(display.root(), "_XKB_RULES_NAMES");
    if (!names || names->format != 8)
        return KeyboardFamily::ansi;
    const QList<QByteArray> fields = names->data.split('\0');
    return familyOfModel(fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString());
}

KeyboardFamily currentFamily()
{
    const auto display = X11Display::open();
    return display ? family(*display) : KeyboardFamily::ansi;
}

} // namespace mendra::X11KeyboardLayout
