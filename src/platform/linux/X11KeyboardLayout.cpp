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

namespace {

// The keyboard model the X server was configured with; empty when it does not say.
QString model(const X11Display& display)
{
    // Rules, model, layout, variant and options, each ended by a zero byte.
    const auto names = display.property(display.root(), "_XKB_RULES_NAMES");
    if (!names || names->format != 8)
        return {};
    const QList<QByteArray> fields = names->data.split('\0');
    return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
}

} // namespace

KeyboardFamily family(const X11Display& display)
{
    return familyOfModel(model(display));
}

KeyboardKind kindOfModel(const QString& model)
{
    const QString base = model.section(u'+', 0, 0).trimmed().toLower();
    for (const QLatin1StringView apple : {QLatin1StringView("apple"), QLatin1StringView("mac"),
                                          QLatin1StringView("ibook"), QLatin1StringView("powerbook")})
        if (base.startsWith(apple))
            return KeyboardKind::apple;
    return KeyboardKind::other;
}

KeyboardKind kind(const X11Display& display)
{
    return kindOfModel(model(display));
}

KeyboardFamily currentFamily()
{
    const auto display = X11Display::open();
    return display ? family(*display) : KeyboardFamily::ansi;
}

} // namespace mendra::X11KeyboardLayout
