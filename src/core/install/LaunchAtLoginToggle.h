#pragma once
#include "install/LoginItemService.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"

#include <QObject>
#include <QString>

namespace mendra {

// The launch-at-login switch of Settings: it shows the stored wish, off while the desktop's startup settings
// switched the entry off, asks for the change, and then shows where things stand again, so after a failure it
// snaps back to where it was. A wish changed elsewhere (the status menu) shows at once, a switch of the desktop's
// at the next refresh(). GUI thread only.
class LaunchAtLoginToggle final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY onChanged)

public:
    // `log`: the installer's log (category install).
    LaunchAtLoginToggle(LoginItemService& service, PreferenceStore& defaults, Logger log, QString label,
                        QObject* parent = nullptr);

    QString label() const { return label_; }
    bool on() const { return on_; }
    void setOn(bool on);
    // The problem line (LaunchAtLogin::problem): a failed change, or the entry switched off by the desktop; empty
    // without one.
    QString problem() const;
    // Reads the desktop's entry again (the window is shown anew).
    void refresh();

signals:
    // After every change asked for, also when the switch snaps back to the same value, and after every change of
    // the stored wish or problem.
    void onChanged();

private:
    LoginItemService& service_;
    PreferenceStore& defaults_;
    Logger log_;
    QString label_;
    bool on_;
    bool changing_ = false;
};

} // namespace mendra
