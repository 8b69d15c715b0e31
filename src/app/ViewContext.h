#pragma once
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/Trigger.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace mendra {

// What the views of one QML engine share: the application's resource folder, where log lines go, the brand mark
// loaded once from that folder, the preferences views read, and the keyboard. The composition root attaches it
// before loading any view.
class ViewContext : public QObject {
    Q_OBJECT
public:
    static ViewContext& attach(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink);
    // The context attached to `engine`, or null.
    static ViewContext* of(const QQmlEngine* engine);

    const std::optional<QString>& resourceFolder() const { return resourceFolder_; }
    LogSink& sink() const { return *sink_; }
    // The mark of the resource folder, else the drawn symbol; the lack is logged once.
    const QIcon& brandMark();

    // The store views read their preferences from, read afresh on every use; an empty one until set.
    const PreferenceStore& preferences() const;
    void setPreferences(const PreferenceStore* store) { preferences_ = store; }

    // The keyboard now; a PC-style ANSI board until set.
    struct Keyboard {
        KeyboardFamily family = KeyboardFamily::ansi;
        KeyboardKind kind = KeyboardKind::other;
    };
    Keyboard keyboard() const { return keyboard_ ? keyboard_() : Keyboard{}; }
    void setKeyboard(std::function<Keyboard()> keyboard) { keyboard_ = std::move(keyboard); }

private:
    ViewContext(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink);

    std::optional<QString> resourceFolder_;
    LogSink* sink_;
    std::optional<QIcon> brandMark_;
    const PreferenceStore* preferences_ = nullptr;
    std::function<Keyboard()> keyboard_;
};

} // namespace mendra
