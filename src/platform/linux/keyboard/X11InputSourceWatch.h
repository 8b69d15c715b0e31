#pragma once
#include <QObject>
#include <QString>

#include <memory>

namespace mendra {

class X11Connection;

// Tells when the keyboard's input source changes: another layout group locked (the layout switch of a desktop
// with several layouts), a new keymap, or another keyboard model or layout set (setxkbmap, a keyboard plugged
// in). Watched through XKB events and the root window's _XKB_RULES_NAMES on a private connection. A burst of
// such events is told once, on the next turn of the event loop. GUI thread only.
class X11InputSourceWatch final : public QObject {
    Q_OBJECT
public:
    explicit X11InputSourceWatch(QObject* parent = nullptr);
    ~X11InputSourceWatch() override;

    bool isWatching() const { return connection_ != nullptr; }
    // Why nothing is watched (no display, no XKB), when nothing is.
    const QString& problem() const { return problem_; }

signals:
    void changed();

private:
    void note();

    std::unique_ptr<X11Connection> connection_;
    int xkbEventType_ = 0;
    unsigned long rulesNames_ = 0;
    bool pending_ = false;
    QString problem_;
};

} // namespace mendra
