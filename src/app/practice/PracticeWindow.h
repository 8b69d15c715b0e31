#pragma once
#include "shell/ShellWindows.h"
#include "support/Logger.h"

#include "setup/SetupModel.h"

#include <QQuickView>

#include <optional>

class QQmlEngine;

namespace mendra {

// A window that holds only the setup's practice editor, over a setup model standing on its try-it step, with
// the setup window's practice-run rule: the shell runs a practice fix in it while it is visible and active and
// no fix is being celebrated. End-to-end builds show it on request (--practice-window) so that tests can fix in
// a practice box through the real trigger before the setup window exists. It logs the editor's marks.
class PracticeWindow final : public QQuickView {
    Q_OBJECT
public:
    static constexpr QLatin1StringView flag{"--practice-window"};

    // `system` must outlive this.
    PracticeWindow(QQmlEngine& engine, InputEnvironment& system, std::optional<QString> bundleID, Logger log);

    SetupModel& model() { return model_; }
    QString loadErrors() const;

    std::optional<ShellWindows::PracticeBox> practiceTarget();
    void tryFixed() { model_.tryFixed(); }

private:
    SetupModel model_;
    InputEnvironment& system_;
    std::optional<QString> bundleID_;
    Logger log_;
};

} // namespace mendra
