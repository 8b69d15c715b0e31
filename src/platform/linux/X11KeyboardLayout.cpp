#include "X11KeyboardLayout.h"

#include "X11Connection.h"

#include <QList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

KeyboardFamily family(X11Connection& connection)
{
    Display* display = connection.display();
    const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (names == None)
        return KeyboardFamily::ansi;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, connection.root(), names, 0, 1024, False, XA_STRING, &type,
                                          &format, &count, &after, &data);
    QString model;
    if (status == Success && data && format == 8) {
        // Rules, model, layout, variant and options, each ended by a zero byte.
        const QList<QByteArray> fields = QByteArray(reinterpret_cast<const char*>(data), count).split('\0');
        if (fields.size() > 1)
            model = QString::fromLatin1(fields[1]);
    }
    if (data)
        XFree(data);
    return familyOfModel(model);
}

KeyboardFamily currentFamily()
{
    const auto connection = X11Connection::open();
    return connection ? family(*connection) : KeyboardFamily::ansi;
}

} // namespace mendra::X11KeyboardLayout
