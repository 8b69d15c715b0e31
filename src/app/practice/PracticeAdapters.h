#pragma once
#include "shell/ShellWindows.h"

#include <QRect>
#include <QString>

#include <optional>

class QQuickItem;

namespace mendra {

class InputEnvironment;
class SetupModel;

// What the shell hands a practice run: a new practice target over a practice box's text view, the practice
// environment over the live desktop and that target, and where the pill goes meanwhile. GUI thread only.
namespace PracticeAdapters {

// `system` must outlive the run; `bundleID` is this program's own identifier.
ShellWindows::PracticeBox make(QQuickItem* textView, InputEnvironment& system, const std::optional<QString>& bundleID,
                               bool setupBox);

// The part of `item` its window shows, on the screen (logical pixels); nothing when it has no window.
std::optional<QRect> visibleRect(const QQuickItem* item);

// The setup's practice box, when a trigger should fix in it: the setup window is visible and active, on its
// try-it step and not celebrating a fix, and the box's text view still exists.
std::optional<ShellWindows::PracticeBox> forSetup(const SetupModel& model, bool windowVisible, bool windowActive,
                                                  InputEnvironment& system, const std::optional<QString>& bundleID);

} // namespace PracticeAdapters
} // namespace mendra
