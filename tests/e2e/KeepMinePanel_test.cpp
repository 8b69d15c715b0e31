// The "Keep mine" card after a real fix: mousepad holds a misspelt sentence, the program fixes it through its fix
// shortcut against the local fixing service, the card comes up, and a click on a row's button puts the user's
// word back into mousepad and into the personal dictionary, while mousepad keeps the keyboard focus.
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"
#include "words/DictionaryStore.h"

#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString misspelt = QStringLiteral("teh colour");

// The words of the personal dictionary, as the program stored them.
QStringList dictionary()
{
    StderrLogSink sink;
    JsonFilePreferenceStore store(JsonFilePreferenceStore::defaultPath(), Logger(sink, LogCategory::app));
    return DictionaryStore(store).entries();
}

class XScreen {
public:
    XScreen() : display_(XOpenDisplay(nullptr)) {}
    ~XScreen()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    Window focus() const
    {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(display_, &w, &revert);
        return w;
    }

    // Where the pixels of colour `rgb` lie inside `area` (global coordinates); empty when none do.
    QRect pixelsOf(const QRect& area, unsigned long rgb) const
    {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(), unsigned(area.width()),
                                  unsigned(area.height()), AllPlanes, ZPixmap);
        if (!image)
            return {};
        QRect found;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) == rgb)
                    found |= QRect(area.x() + x, area.y() + y, 1, 1);
        XDestroyImage(image);
        return found;
    }

    // The screen inside `area`, for a person to look at after a run.
    void save(QRect area, const QString& file) const
    {
        const int screen = DefaultScreen(display_);
        area &= QRect(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(), unsigned(area.width()),
                                  unsigned(area.height()), AllPlanes, ZPixmap);
        if (!image)
            return;
        QImage out(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                out.setPixel(x, y, QRgb(XGetPixel(image, x, y) | 0xFF000000));
        XDestroyImage(image);
        out.save(file);
    }

private:
    Display* display_;
};

// The card's window as the desktop sees it: its place and size.
std::optional<QRect> cardOnScreen()
{
    const auto id = rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QStringLiteral("^Corvane keep mine$")});
    if (!id || id->isEmpty())
        return std::nullopt;
    const auto shape = rig::xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                     id->split(u'\n').front()});
    if (!shape)
        return std::nullopt;
    QVariantMap values;
    for (const QString& line : shape->split(u'\n')) {
        const auto parts = line.split(u'=');
        if (parts.size() == 2)
            values.insert(parts[0], parts[1].toInt());
    }
    return QRect(values["X"].toInt(), values["Y"].toInt(), values["WIDTH"].toInt(), values["HEIGHT"].toInt());
}

class KeepMineAfterAFix : public rig::KeyringProgramTest {};

} // namespace

TEST_F(KeepMineAfterAFix, AClickOnKeepMinePutsTheWordBackWhileTheBoxKeepsTheFocus)
{
    XScreen screen;
    ASSERT_TRUE(screen.ok());
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    QTemporaryDir files;
    const QString note = rig::writeFile(files, QStringLiteral("note.txt"), misspelt.toUtf8());
    auto box = rig::App::start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), note});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}}))
        << qPrintable(program.log());
    // The setup window of a first launch comes up: the box goes back to the front once it has.
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup shown")));
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; }));
    const Window typing = screen.focus();
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome="), 1))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == QStringLiteral("the color"); }, 10000))
        << qPrintable(program.log());

    // The card: at the top right of the screen, two rows, each with its button on a paperDeep capsule.
    std::optional<QRect> card;
    ASSERT_TRUE(rig::waitUntil([&] { return (card = cardOnScreen()).has_value(); }, 10000))
        << qPrintable(program.log());
    EXPECT_EQ(card->width(), 324);
    EXPECT_EQ(card->top(), 8);
    EXPECT_EQ(screen.focus(), typing) << "the card must not take the keyboard focus";

    // The first row's button ("teh" -> "the"): the paperDeep pixels of the card's upper rows.
    const QRect firstRow(card->x() + 24, card->y() + 24 + 14, 300 - 24, 30);
    QRect button;
    ASSERT_TRUE(rig::waitUntil([&] { return !(button = screen.pixelsOf(firstRow, 0xECE9E1)).isEmpty(); }, 5000));
    EXPECT_GT(button.width(), 50);
    ASSERT_TRUE(rig::xdotool({QStringLiteral("mousemove"), QString::number(button.center().x()),
                              QString::number(button.center().y()), QStringLiteral("click"), QStringLiteral("1")}));

    EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == QStringLiteral("teh color"); }, 10000))
        << "the box holds " << qPrintable(rig::focusedText(box->pid()).value_or("nothing"));
    EXPECT_TRUE(rig::waitUntil([] { return dictionary().contains(QStringLiteral("teh")); }, 5000))
        << qPrintable(dictionary().join(", "));
    // The button gave way to the answer: no capsule left in that row.
    EXPECT_TRUE(rig::waitUntil([&] { return screen.pixelsOf(firstRow, 0xECE9E1).isEmpty(); }, 5000));
    EXPECT_EQ(screen.focus(), typing) << "a click on the card must not take the keyboard focus";
    screen.save(card->adjusted(-16, -8, 16, 16), QStringLiteral(MENDRA_BINARY_DIR "/e2e-keep-mine.png"));

    // Keys typed now land in mousepad.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                              QStringLiteral(" ok")}));
    EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == QStringLiteral("teh color ok"); }, 5000))
        << "the box holds " << qPrintable(rig::focusedText(box->pid()).value_or("nothing"));

    // The pointer still rests on the card: it stays up past its seven seconds, and goes seven seconds after the
    // pointer leaves it.
    rig::waitUntil([] { return false; }, 7500);
    EXPECT_TRUE(cardOnScreen().has_value()) << "the card hid under the pointer";
    ASSERT_TRUE(rig::xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("400")}));
    EXPECT_TRUE(rig::waitUntil([] { return !cardOnScreen(); }, 12000));
}
