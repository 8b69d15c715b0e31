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
// loaded once from that folder, the preferences views read, and the keyboard; and the word that the keys views
// show may read otherwise now. The composition root attaches it before loading any view.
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
    void setPreferences(const PreferenceStore* store);

    // The keyboard now, measured on every call; a PC-style ANSI board until set.
    struct Keyboard {
        KeyboardLayout layout;
        KeyboardKind kind = KeyboardKind::other;
        bool operator==(const Keyboard&) const = default;
    };
    Keyboard keyboard() const { return keyboard_ ? keyboard_() : Keyboard{}; }
    void setKeyboard(std::function<Keyboard()> keyboard);
    // The keyboard's input source changed (another layout, group or model).
    void tellKeyboardChanged();

signals:
    void keyboardChanged();
    // The keys views draw and name may read otherwise: the keyboard changed, or the stored trigger or the fix
    // shortcut did. Views that show keys read them again.
    void keysChanged();

private:
    ViewContext(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink);

    std::optional<QString> resourceFolder_;
    LogSink* sink_;
    std::optional<QIcon> brandMark_;
    const PreferenceStore* preferences_ = nullptr;
    QMetaObject::Connection preferencesWatch_;
    std::function<Keyboard()> keyboard_;
};

} // namespace mendra
