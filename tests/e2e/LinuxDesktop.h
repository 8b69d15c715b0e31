#pragma once
#include "accessibility/AccessTrust.h"
#include "accessibility/AccessibilityBus.h"
#include "accessibility/AtspiCaretField.h"
#include "accessibility/AtspiCaretLocator.h"
#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "capture/LiveDesktop.h"
#include "capture/SystemFocus.h"
#include "clipboard/GeneralPasteboardStore.h"
#include "clipboard/X11Clipboard.h"
#include "fakes/RecordingLogSink.h"
#include "keyboard/XTestKeyStroker.h"
#include "support/RigApps.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace mendra::e2e {

// The log the desktop's clipboard routes write to; a base, so that it is built before the desktop.
struct DesktopLog {
    fakes::RecordingLogSink log;
};

// The Linux adapters as the application composes them (LiveDesktop), with the caret locator and the
// accessibility trust, over the test's X session.
struct LinuxDesktop : DesktopLog, LiveDesktop {
    explicit LinuxDesktop(Options options = {}) : LiveDesktop(log, std::move(options)) {}

    AtspiCaretLocator locator{focus};
    AccessTrust trust{display.get(), bus, connection};

    // The box with the keyboard focus, as the live reader takes it; null when none is found.
    std::shared_ptr<AtspiCaretField> focusedField()
    {
        const AtspiElement element = focus.focusedElement();
        const auto pid = focus.pidOf(element);
        if (!element || !pid)
            return nullptr;
        return std::make_shared<AtspiCaretField>(connection, focus, front, element, *pid, ignoredWrites);
    }
};

// The clipboard routes' adapters over the accessibility adapters, composed as the application composes them.
struct ClipboardDesktop {
    LinuxDesktop adapters;
    SystemFocus focus{adapters.connection, adapters.focus, adapters.front};
    std::shared_ptr<X11Clipboard> clipboard = X11Clipboard::open();
    std::shared_ptr<GeneralPasteboardStore> store = std::make_shared<GeneralPasteboardStore>(*clipboard);
    std::shared_ptr<XTestKeyStroker> keys =
        std::make_shared<XTestKeyStroker>(adapters.display.get(), &adapters.keyLedger, &adapters.connection.turns());

    // A watch a fix left over the clipboard (a late copy, a paste not yet taken) ends with the desktop.
    ~ClipboardDesktop() { store->keeper()->forget(); }
};

enum class Toolkit { gtk, qt, qtEditor, mousepad, chromium, firefox, textEditor };

inline const char* nameOf(Toolkit toolkit)
{
    switch (toolkit) {
    case Toolkit::gtk:
        return "GTK window";
    case Toolkit::qt:
        return "Qt window";
    case Toolkit::qtEditor:
        return "Qt editor";
    case Toolkit::mousepad:
        return "mousepad";
    case Toolkit::chromium:
        return "Chromium";
    case Toolkit::firefox:
        return "Firefox";
    case Toolkit::textEditor:
        return "GNOME Text Editor";
    }
    return "";
}

// Real programs with text boxes in the rig's session: the GTK and Qt fixture windows (focus in "title",
// "notes", "password", ...), the Qt editor fixture (a box without EditableText among many focused nodes),
// mousepad and GNOME Text Editor (GTK 4) (one document each; the focus is ignored), and Chromium, the stand-in
// for Electron applications, and Firefox on the chat page (focus in "notes", the message box, "password",
// "search", "rich", "draft" or "letter").
class RigTextApps {
public:
    explicit RigTextApps(LinuxDesktop& desktop) : desktop_(desktop) {}

    std::unique_ptr<rig::App> start(Toolkit toolkit, const QString& focus, const QString& text)
    {
        switch (toolkit) {
        case Toolkit::gtk:
            return rig::App::start(QStringLiteral("/usr/bin/python3"),
                                   {rig::fixture(QStringLiteral("gtk_text_fixture.py")), QStringLiteral("--text"),
                                    text, QStringLiteral("--focus"), focus});
        case Toolkit::qt:
            return rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                                   {QStringLiteral("--text"), text, QStringLiteral("--focus"), focus});
        case Toolkit::qtEditor:
            return rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_editor_fixture"),
                                   {QStringLiteral("--text"), text});
        case Toolkit::mousepad: {
            const QString file = files_.filePath(QStringLiteral("note.txt"));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly))
                return nullptr;
            out.write(text.toUtf8());
            out.close();
            return rig::App::start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file});
        }
        case Toolkit::chromium:
            return rig::App::startChromium({text, focus});
        case Toolkit::firefox:
            return rig::App::startFirefox({text, focus});
        case Toolkit::textEditor:
            return rig::App::startTextEditor(text);
        }
        return nullptr;
    }

    // Brings the app to the front and waits until its focused box is seen over the bus. A page's document is
    // focused, with text, before its script puts the focus in the box: only an editable node will do.
    std::shared_ptr<AtspiCaretField> frontAndFocused(rig::App& app)
    {
        if (!app.activate())
            return nullptr;
        std::shared_ptr<AtspiCaretField> field;
        rig::waitUntil([&] {
            field = desktop_.focusedField();
            return field && field->pid() == app.pid() && field->currentValue().has_value()
                && field->valueSettable() == true;
        });
        return field;
    }

    struct Opened {
        std::unique_ptr<rig::App> app;
        std::shared_ptr<AtspiCaretField> field;
    };
    // Starts the app with `text` and the focus in `focus`, brings it to the front and takes its focused box.
    Opened open(Toolkit toolkit, const QString& focus, const QString& text)
    {
        return opened(start(toolkit, focus, text));
    }
    // Chromium on the chat page set up as given.
    Opened open(const rig::ChromiumPage& page) { return opened(rig::App::startChromium(page)); }

    // What the independent client sees of the focused box of `pid`.
    static QJsonObject focusedAsOthersSeeIt(qint64 pid)
    {
        for (const QJsonValue& node : rig::accessibleTexts(pid)) {
            if (node[QStringLiteral("focused")].toBool())
                return node.toObject();
        }
        return {};
    }

private:
    Opened opened(std::unique_ptr<rig::App> app)
    {
        Opened opened{std::move(app), nullptr};
        if (opened.app)
            opened.field = frontAndFocused(*opened.app);
        return opened;
    }

    LinuxDesktop& desktop_;
    QTemporaryDir files_;
};

} // namespace mendra::e2e
