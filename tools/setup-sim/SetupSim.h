#pragma once
#include "setup/AccessRequester.h"
#include "setup/KeyProbe.h"
#include "setup/PermissionAPI.h"
#include "setup/SetupFacts.h"
#include "setup/SetupKeyProbe.h"
#include "setup/SetupModel.h"
#include "support/PreferenceStore.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mendra::sim {

// Time that moves only when the script says: one-shot work runs, earliest first, when the clock passes its time.
class Timeline {
public:
    double now() const { return now_; }
    void after(double seconds, std::function<void()> work);
    // Runs every piece of work due by `time`, the clock at each one's time, then stands at `time`.
    void advanceTo(double time);

private:
    struct Pending {
        double at;
        quint64 order;
        std::function<void()> work;
    };
    double now_ = 0;
    quint64 next_ = 0;
    std::vector<Pending> pending_;
};

// Replays a script of facts and events through the real setup flow, model and key probe, carrying out their effects
// as the application shell does, against a real preference store, and prints each step and effect.
//
// Script: one command a line, each after its time in seconds (times never go back); "#" starts a comment.
//   T facts installed=yes|no trusted=yes|no tap=yes|no   what measuring finds from now on (any subset)
//   T keyboard apple|other                             the keyboard of later windows and key events
//   T launch                                           the program starts: setup opens unless settled
//   T open                                             the user asks for setup (the status menu, mendra://welcome)
//   T poll | recheck | active | primary | skip | reset | restart
//                                                      the window's timer, its buttons, the program becoming active
//   T trigger                                          the user's trigger fires
//   T fixed                                            a practice fix from the setup window landed
//   T key CODE [char=TEXT] [flags=HEX] [repeat]        a key press in the setup window (down and up)
//   T flags CODE HEX                                   the modifier keys changed
//   T click                                            a mouse press
//   T close                                            the user closes the setup window
//   T wait                                             nothing; time passes
class SetupSim {
public:
    struct Options {
        QString appPath = QStringLiteral("/opt/Corvane");
        QString build = QStringLiteral("build-1");
    };

    SetupSim(PreferenceStore& defaults, Options options, QTextStream& out);
    ~SetupSim();

    // Runs the script; false after printing the first line it cannot read.
    bool run(const QString& script);

private:
    class Probe;
    class Permission;

    bool command(double time, const QStringList& words);
    bool keyCommand(const QStringList& args, QString& event);
    void launch();
    // The shell's showing of the setup window: a window still under way comes forward, else a new one is built.
    void showSetup(const QString& event);
    void windowTick(quint64 window);
    void closeSetup();
    void recordTrustedBuild();
    void perform(const SetupEffect& effect);
    void relaunch();
    void changed();
    void say(const QString& text);
    void flushShell();
    // Prints the event with the flow's state after it, its effects, what the shell did and a newly saved step;
    // an event that changed nothing prints only when `always`.
    void report(const QString& event, const SetupFlow& before, bool always = false);
    void noteSaved();
    // The flow as the transcript shows it.
    QString describe(const SetupFlow& flow) const;

    PreferenceStore& defaults_;
    Options options_;
    QTextStream& out_;
    Timeline time_;
    SetupFacts facts_;
    KeyboardKind keyboard_ = KeyboardKind::other;
    std::unique_ptr<Probe> tap_;
    std::unique_ptr<Permission> permission_;
    std::unique_ptr<AccessRequester> requester_;
    std::unique_ptr<SetupKeyProbe> keyProbe_;
    std::unique_ptr<SetupModel> model_;
    bool windowOpen_ = false;
    quint64 window_ = 0; // each new window's timer stops when another replaces it
    QList<SetupEffect> effects_;
    QStringList shell_;
    std::optional<QString> savedBefore_;
    bool relaunchPending_ = false;
};

} // namespace mendra::sim
