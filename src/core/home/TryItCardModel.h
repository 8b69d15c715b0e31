#pragma once
#include "fix/Settings.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/Trigger.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace mendra {

class HomeModel;

// What the Home try-it card says: the trigger choice (an unknown stored value counts as Option) drawn as caps,
// and the sentence that tells how to fire a fix with it. Follows the preferences and the Home model's shortcut
// while the window is open. GUI thread only.
class TryItCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tap READ tapRaw NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString boxEyebrow READ boxEyebrow CONSTANT)
public:
    // `defaults` and `model` must outlive this. `layout` and `keyboard` are the keyboard's when Home was shown,
    // until setKeyboard() tells another.
    TryItCardModel(const PreferenceStore& defaults, HomeModel& model, const KeyboardLayout& layout,
                   KeyboardKind keyboard, QObject* parent = nullptr);

    // The keyboard changed (another layout, another keyboard): the sentence names its keys anew.
    void setKeyboard(const KeyboardLayout& layout, KeyboardKind keyboard);

    TapTrigger tap() const { return tap_; }
    QString tapRaw() const { return tap_.rawValue(); }
    const QString& line() const { return line_; }
    static QString eyebrow() { return QStringLiteral("Fix anything"); }
    static QString boxEyebrow() { return QStringLiteral("Try it: select the sentence"); }

signals:
    void changed();

private:
    void refresh();

    const PreferenceStore& defaults_;
    HomeModel& model_;
    KeyboardLayout layout_;
    KeyboardKind keyboard_;
    TapTrigger tap_ = TapTrigger::option;
    QString line_;
};

} // namespace mendra
