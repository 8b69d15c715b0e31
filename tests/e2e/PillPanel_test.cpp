// xsession-rig: --no-a11y
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <memory>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr unsigned long fixtureColour = 0x336699;

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// An X display for the test: the session rig's when the test runs inside it, else an Xvfb with openbox started
// here and stopped by process id.
// Asks a process to end, then forces it; TERM lets Xvfb remove its lock file and socket.
void stop(QProcess* p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(1000);
    }
}

class XSession {
public:
    ~XSession()
    {
        stop(wm_.get());
        stop(xvfb_.get());
    }

    // Empty when a display is there; else why not.
    QString start()
    {
        if (qEnvironmentVariable("MENDRA_XSESSION_RIG") == QLatin1String("1") && qEnvironmentVariableIsSet("DISPLAY")) {
            display = qEnvironmentVariable("DISPLAY");
            return {};
        }
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return QStringLiteral("no Xvfb");
        // Xvfb picks a free display itself and writes its number to standard output once it accepts clients.
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        if (!xvfb_->waitForStarted(5000))
            return QStringLiteral("Xvfb did not start");
        QElapsedTimer timer;
        timer.start();
        while (!xvfb_->canReadLine() && xvfb_->state() == QProcess::Running && timer.elapsed() < 10000)
            xvfb_->waitForReadyRead(200);
        bool ok = false;
        const int number = xvfb_->readLine().trimmed().toInt(&ok);
        if (ok)
            display = QStringLiteral(":%1").arg(number);
        if (display.isEmpty())
            return QStringLiteral("Xvfb did not start");
        return {};
    }

    // Starts openbox unless the rig runs one; empty when a window manager manages the display.
    QString startWindowManager(Display* d)
    {
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        auto managed = [&] {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                                  &format, &count, &after, &data) == Success &&
                               count == 1;
            if (data)
                XFree(data);
            return found;
        };
        if (managed())
            return {};
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return QStringLiteral("no openbox (scripts/bootstrap installs it)");
        wm_ = std::make_unique<QProcess>();
        wm_->setProcessEnvironment(environment());
        wm_->setProcessChannelMode(QProcess::ForwardedChannels);
        wm_->start(openbox, {QStringLiteral("--sm-disable")});
        if (!wm_->waitForStarted(5000))
            return QStringLiteral("openbox did not start");
        if (!waitFor(managed, 5000))
            return QStringLiteral("openbox did not take the display");
        return {};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    QString display;

private:
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> wm_;
};

// The pill program, driven line by line.
class PillDemo {
public:
    struct Answer {
        Window window = 0;
        bool shown = false;
        int x = 0;
        int y = 0;
    };

    explicit PillDemo(const QProcessEnvironment& env)
    {
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(MENDRA_BINARY_DIR "/tools/pill-demo"), {});
    }
    ~PillDemo()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("quit\n");
        if (!process_.waitForFinished(5000))
            stop(&process_);
    }

    // Sends one command; nothing when the program gave no answer.
    std::optional<Answer> send(const QByteArray& command)
    {
        process_.write(command + '\n');
        process_.waitForBytesWritten(2000);
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine()) {
            if (timer.elapsed() > 10000 || !process_.waitForReadyRead(500))
                if (timer.elapsed() > 10000 || process_.state() == QProcess::NotRunning)
                    return std::nullopt;
        }
        const QList<QByteArray> parts = process_.readLine().trimmed().split(' ');
        if (parts.size() != 5 || parts[0] != "ok")
            return std::nullopt;
        return Answer{Window(parts[1].toULongLong(nullptr, 16)), parts[2] == "1", parts[3].toInt(), parts[4].toInt()};
    }

private:
    QProcess process_;
};

class PillPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString why = session.start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no X display for the rig: " << why.toStdString();
        display = XOpenDisplay(session.display.toLatin1().constData());
        ASSERT_TRUE(display);
        const QString wm = session.startWindowManager(display);
        ASSERT_TRUE(wm.isEmpty()) << wm.toStdString();
        root = DefaultRootWindow(display);

        // A window the user types in, filling the screen, holding the focus.
        fixture = XCreateSimpleWindow(display, root, 0, 0, 1280, 800, 0, 0, fixtureColour);
        XStoreName(display, fixture, "pill fixture");
        XSelectInput(display, fixture, ButtonPressMask | StructureNotifyMask | ExposureMask);
        // A window manager just started may drop a map request it gets while still setting up: ask again.
        ASSERT_TRUE(waitFor(
            [&] {
                XMapWindow(display, fixture);
                XSync(display, False);
                return waitFor([&] { return viewable(fixture); }, 500);
            },
            10000));
        XSetInputFocus(display, fixture, RevertToParent, CurrentTime);
        XWarpPointer(display, 0, root, 0, 0, 0, 0, 640, 300);
        XSync(display, False);
        ASSERT_TRUE(waitFor([&] { return focus() == fixture; }, 3000));
    }

    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    bool viewable(Window w)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
    }

    Window focus()
    {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(display, &w, &revert);
        return w;
    }

    unsigned long pixel(int x, int y)
    {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return value;
    }

    // The screen around the pill, for a person to look at after a run.
    void saveScreen(const QString& file, int x, int y, int w, int h)
    {
        XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
        if (!image)
            return;
        QImage out(w, h, QImage::Format_RGB32);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                out.setPixel(i, j, QRgb(XGetPixel(image, i, j) | 0xFF000000));
        XDestroyImage(image);
        out.save(file);
    }

    bool clickReachesFixture(int x, int y)
    {
        while (XPending(display)) {
            XEvent drop;
            XNextEvent(display, &drop);
        }
        QProcess xdotool;
        xdotool.setProcessEnvironment(session.environment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                                  QStringLiteral("click"), QStringLiteral("1")});
        if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0)
            return false;
        return waitFor(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(display, fixture, ButtonPress, &event))
                    if (event.xbutton.x_root == x && event.xbutton.y_root == y)
                        return true;
                return false;
            },
            3000);
    }

    XSession session;
    Display* display = nullptr;
    Window root = 0;
    Window fixture = 0;
};

} // namespace

TEST_F(PillPanelTest, ShowsAboveTheFocusedWindowWithoutTakingFocusOrClicks)
{
    PillDemo pill(session.environment());
    const auto working = pill.send("working");
    ASSERT_TRUE(working);
    ASSERT_NE(working->window, 0u);
    ASSERT_TRUE(waitFor([&] { return viewable(working->window); }, 5000));

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, working->window, &attributes));
    EXPECT_TRUE(attributes.override_redirect) << "kept away from the window manager";
    EXPECT_EQ(attributes.width, 444);
    EXPECT_EQ(attributes.height, 44);
    // Without a caret: centred 48 above the bottom of the screen under the pointer.
    EXPECT_EQ(working->x, 640 - 222);
    EXPECT_EQ(working->y, 800 - 48 - 44);

    EXPECT_EQ(focus(), fixture) << "the pill must not take the keyboard focus";

    // The capsule is drawn, and the corners around it show the window below, not black.
    const int x = working->x, y = working->y;
    ASSERT_TRUE(waitFor([&] { return pixel(x + 222, y + 8) == 0xFFFFFF; }, 5000));
    saveScreen(QStringLiteral(MENDRA_BINARY_DIR "/e2e-pill.png"), x - 20, y - 20, 484, 84);
    EXPECT_EQ(pixel(x + 1, y + 1), fixtureColour);
    EXPECT_EQ(pixel(x + 442, y + 42), fixtureColour);
    EXPECT_EQ(pixel(x + 2, y + 22), fixtureColour);
    // Pixels above, below and beside the capsule that are not the window below.
    auto stray = [&] {
        int count = 0;
        for (int i = 0; i < 444; ++i)
            for (int j : {0, 2, 4, 40, 43})
                count += pixel(x + i, y + j) != fixtureColour;
        for (int j = 0; j < 44; ++j)
            count += (pixel(x, y + j) != fixtureColour) + (pixel(x + 443, y + j) != fixtureColour);
        return count;
    };
    EXPECT_EQ(stray(), 0);

    // A click on the capsule lands in the window below.
    EXPECT_TRUE(clickReachesFixture(x + 222, y + 22));
    EXPECT_EQ(focus(), fixture);

    // A new state changes the visible pill in place.
    const auto done = pill.send("done 3");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->x, x);
    EXPECT_EQ(done->y, y);
    EXPECT_TRUE(done->shown);
    EXPECT_EQ(focus(), fixture);
    // The cut follows the capsule's new width.
    QThread::msleep(300);
    EXPECT_EQ(stray(), 0);
    EXPECT_EQ(pixel(x + 222, y + 8), 0xFFFFFFu);
}

TEST_F(PillPanelTest, AStateSoonAfterHiddenCancelsTheTakeDown)
{
    PillDemo pill(session.environment());
    const auto shown = pill.send("working");
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitFor([&] { return viewable(shown->window); }, 5000));

    ASSERT_TRUE(pill.send("hidden"));
    ASSERT_TRUE(pill.send("error Can't save your device key"));
    QThread::msleep(600);
    EXPECT_TRUE(viewable(shown->window)) << "the pending take-down must not run";
    EXPECT_EQ(focus(), fixture);

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(pill.send("hidden"));
    ASSERT_TRUE(waitFor([&] { return !viewable(shown->window); }, 3000));
    EXPECT_GE(timer.elapsed(), 150) << "the capsule fades before the window goes";
}
