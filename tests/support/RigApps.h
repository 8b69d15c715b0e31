#pragma once
#include <QJsonArray>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// Programs started in the X session of scripts/xsession-rig and driven the way a user would: xdotool for
// windows and keys, and an accessibility client of its own (tests/e2e/fixtures/atspi_dump.py) to read back.
namespace mendra::rig {

// True when this process runs inside the rig (and, for `accessibility`, with the accessibility bus up).
bool inSession();
bool accessibilityUp();

// A file of tests/e2e/fixtures.
QString fixture(const QString& name);

// Writes `bytes` to the file `name` in `dir`; its path (a failed write fails the running test).
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Runs the event loop, looking every 25 ms, until `done` holds or `timeoutMs` passes; true when it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs xdotool with `args`; its standard output, trimmed, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& args, int timeoutMs = 15000);
// Presses keys as xdotool names them ("Home", "shift+Right"), each `repeat` times.
bool pressKeys(const QStringList& keys, int repeat = 1);

// The geometry of X window `window` (an id as xdotool prints it) on screen without the window manager's frame,
// in pixels.
std::optional<QRect> windowGeometry(const QString& window);

// Every node with text of process `pid`, as the independent client sees it; with `buttons`, its push buttons too.
QJsonArray accessibleTexts(qint64 pid, bool buttons = false);
// The windows of process `pid` as a screen reader walks them: each node's role, name, description, value (for
// sliders and the like), focus, whether it shows, and children.
QJsonArray accessibleTree(qint64 pid);
// The text of the box with the keyboard focus in process `pid`, as that client reads it.
std::optional<QString> focusedText(qint64 pid);
// The text of the first cell of the first sheet of process `pid`, as that client reads it, each of its calls
// answered within two seconds; nothing when one is not, or there is no sheet. The client finds the sheet without
// going into any table or into any node that manages its descendants.
std::optional<QString> firstCellText(qint64 pid);
// How many children each web document of process `pid` has (a page's nodes at its top level), as that client
// counts them, without looking further into the page.
QList<qint64> webDocumentSizes(qint64 pid);

// A control of a program on screen, as the independent client sees it.
struct Control {
    QString role; // as AT-SPI names it: "combo box", "slider", "push button", "list item", ...
    QString name;
    QString description;
    bool checked = false;
    bool focused = false;
    QRect rect; // on the screen
};
// Every control of process `pid` that is on screen.
QList<Control> accessibleControls(qint64 pid);
// The first of them with this role and name; nothing when there is none.
std::optional<Control> findControl(qint64 pid, const QString& role, const QString& name);
// Moves the pointer to `at` and clicks the first button there.
bool clickAt(QPoint at);
// Turns the mouse wheel over the window of process `pid` titled `window` until its control with this role and
// name lies wholly inside the window; false when it does not come into view.
bool scrollIntoView(qint64 pid, const QString& window, const QString& role, const QString& name);

// What a browser opens in the page of tests/e2e/fixtures/chromium_page.html (Chromium, or Firefox).
struct ChromiumPage {
    QString text;                            // the text of the message box, or of the draft box when focused
    QString focus = QStringLiteral("notes"); // "notes", "password", "search", "rich", "draft", "letter" or "formatted"
    std::optional<qsizetype> caret;          // in the message box, in UTF-16 units; its end when not given
    bool slack = false;                      // copies out of the message box carry a "slack/texty" delta
    QStringList classes;                     // the class names of the focused box
    int filler = 0;                          // paragraphs of the page's own after its boxes
    int busyCopyMs = 0;                      // the page's own Ctrl+C handler keeps it busy this long
    int busyPasteMs = 0;                     // the page's own Ctrl+V handler keeps it busy this long
    bool refusesPaste = false;               // the page's own Ctrl+V handler keeps the browser from pasting

    // The page's file URL with these settings in its query.
    QString url() const;
};

class App {
public:
    // Starts `program` with `args` (QT_QPA_PLATFORM=xcb; `environment` entries added) and waits for its first
    // visible window. Nothing when it does not come up in time.
    static std::unique_ptr<App> start(const QString& program, const QStringList& args,
                                      const QStringList& environment = {});
    // Chromium on the page, the stand-in for an Electron application: a throw-away profile, accessibility
    // forced on, no first-run dialog, no keyring, no network of its own. Waits until the page has loaded and
    // focused its box. Chromium starts helper processes of its own; all of them end with the app.
    static std::unique_ptr<App> startChromium(const ChromiumPage& page);
    // Firefox on the page, in a window of its own with the browser's own bars: a throw-away profile whose settings
    // keep it off the network (no first-run pages, updates, reports or remote settings), no keyring. Waits until
    // the page has loaded and focused its box. Its content processes end with it.
    static std::unique_ptr<App> startFirefox(const ChromiumPage& page);
    // GNOME Text Editor, a GTK 4 program, on a file holding `text`, with a home and settings of its own (no
    // restored session, no notes of earlier runs).
    static std::unique_ptr<App> startTextEditor(const QString& text);
    // The packaged editors of the other toolkits, each on a file holding `text` with a home of its own:
    // FeatherPad (Qt 5), KWrite (KDE Frameworks) and LibreOffice Writer (its GTK 3 face, whose document is read
    // over the accessibility bus paragraph by paragraph; no first-start dialogs, no tips, no automatic
    // corrections of its own while the test types).
    static std::unique_ptr<App> startFeatherPad(const QString& text);
    static std::unique_ptr<App> startKWrite(const QString& text);
    static std::unique_ptr<App> startWriter(const QString& text);
    // LibreOffice Calc, likewise, on a sheet whose first cell holds `text`, that cell selected.
    static std::unique_ptr<App> startCalc(const QString& text);
    // `program` with `args` and then a file `fileName` holding `contents`, in a home of its own (HOME and the XDG
    // folders inside it, settings in memory), in a process group of its own; `prepare` is given its configuration
    // folder (XDG_CONFIG_HOME) to lay out first.
    static std::unique_ptr<App> startOnFile(const QString& program, const QStringList& args, const QString& fileName,
                                            const QByteArray& contents, const QStringList& environment = {},
                                            const std::function<void(const QString& config)>& prepare = {});
    // The switches Chromium is started with, its profile in `profile`.
    static QStringList chromiumSwitches(const QString& profile);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process whose window it is, which serves its accessible objects: the one started, or one its launcher
    // started.
    qint64 pid() const { return windowPid_ ? windowPid_ : process_.processId(); }
    // How the program ended, when it has: "exit code N", or the signal that ended it ("signal 11, Segmentation
    // fault"). Nothing while it runs. A program that ends during a test without being asked to fails that test
    // when this goes: a crash of a program we worked in never passes unseen.
    std::optional<QString> ended();
    // The test ends the program itself (or has it end): its end is no failure.
    void expectEnd() { endExpected_ = true; }
    const QString& window() const { return window_; }
    // Brings the window to the front and waits until the window manager made it the active one.
    bool activate();
    // The window's geometry on screen without the window manager's frame, in pixels.
    std::optional<QRect> geometry();
    // Stops and continues the process (SIGSTOP, SIGCONT): an application that no longer answers.
    void freeze();
    void thaw();
    // The window's title, as the window manager shows it.
    std::optional<QString> title();

private:
    App() = default;
    // An app with a folder of its own for the life of the process, where its standard error goes to `logName`.
    static std::unique_ptr<App> withHome(const QString& logName);
    static std::unique_ptr<App> launched(std::unique_ptr<App> app, const QString& program, const QStringList& args);
    // A browser started by `start` on the page, in a process group of its own with its home's configuration and
    // cache folders, once its window names the page ready.
    static std::unique_ptr<App> startBrowser(const QString& logName,
                                             const std::function<QStringList(const QString& home)>& arguments,
                                             const QString& program);
    void stopGroup();

    QProcess process_;
    QString name_; // the program's file name, for the failure of an end nobody asked for
    bool endExpected_ = false;
    qint64 startedAs_ = 0; // its pid, which QProcess forgets once it ended
    qint64 windowPid_ = 0;  // the process whose window was found
    QString window_;
    bool ownGroup_ = false; // the program leads a process group of its own, ended as a whole
    qint64 group_ = 0;      // that group, kept for when its leader has gone
    std::unique_ptr<QTemporaryDir> home_; // files the program keeps while it runs
};

} // namespace mendra::rig
