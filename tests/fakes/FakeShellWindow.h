#pragma once
#include "shell/ShellWindow.h"

#include <QStringList>

#include <functional>

namespace mendra::fakes {

// A window that records what was asked of it ("front", "close") into a log it may share with others, and
// closes as the desktop would: hidden, with its closed action run.
class FakeShellWindow final : public ShellWindow {
public:
    FakeShellWindow(QStringList& log, std::function<void()> closed) : log_(log), closed_(std::move(closed)) {}

    bool isVisible() const override { return visible; }
    bool isActive() const override { return visible && active; }
    void bringForward() override
    {
        log_ << QStringLiteral("front");
        visible = true;
    }
    void close() override
    {
        log_ << QStringLiteral("close");
        userCloses();
    }
    // The user closed it with the window manager's button.
    void userCloses()
    {
        visible = false;
        if (closed_)
            closed_();
    }

    bool visible = false;
    bool active = true;

private:
    QStringList& log_;
    std::function<void()> closed_;
};

} // namespace mendra::fakes
