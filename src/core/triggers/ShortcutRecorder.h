#pragma once
#include "triggers/HotkeyCombo.h"
#include "triggers/ShortcutRegistry.h"
#include "triggers/Trigger.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mendra {

// What one key press means to the shortcut recorder.
struct ShortcutAttempt {
    enum class Kind {
        none,    // no attempt: a repeat, or a modifier key on its own
        cancel,  // Escape: stop recording, change nothing
        clear,   // Backspace or Delete: no shortcut
        refused, // `reason` says why
        chord,   // `combo` is the shortcut pressed
    };
    Kind kind = Kind::none;
    QString reason;
    std::optional<HotkeyCombo> combo;

    bool operator==(const ShortcutAttempt&) const = default;
};

// The recorder field of one registry shortcut: shows the shortcut, records a new one from the next chord the user
// presses, refuses keys that type text or move the caret (with the trigger recorder's sentences) and shortcuts
// that another program holds, and hands what it accepts to the registry, which keeps it and answers it at once.
// A refusal stays as a note under the field until the next recording. GUI thread only.
class ShortcutRecorder final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool hasShortcut READ hasShortcut NOTIFY changed)
    Q_PROPERTY(QString clearLabel READ clearLabel CONSTANT)

public:
    // The virtual key code of a key event's native scan code, if the key has one.
    using KeyTranslator = std::function<std::optional<quint16>(quint32 nativeScanCode)>;

    static inline const QString noShortcutText = QStringLiteral("Record shortcut");
    static inline const QString waitingText = QStringLiteral("Press your shortcut");
    // The shown chord is held by one of this program's other shortcuts.
    static QString ownShortcutText(const HotkeyCombo& combo, KeyboardKind kind);
    static QString unusableText(const HotkeyCombo& combo, KeyboardKind kind);

    ShortcutRecorder(ShortcutRegistry& registry, ShortcutRegistry::Name name, KeyboardKind kind,
                     KeyTranslator translate, QObject* parent = nullptr);

    // The meaning of a key-down while recording: its virtual key code, the modifier flags held, whether it
    // repeats, and what it types. Pure.
    static ShortcutAttempt judge(quint16 code, EventFlags flags, bool isRepeat,
                                 const std::optional<QString>& characters);
    // Qt's keyboard modifiers as the flags of a key event: Control, Alt (Option), Shift, Meta (Super, Command).
    static EventFlags flagsOf(Qt::KeyboardModifiers modifiers);

    bool recording() const { return recording_; }
    // The shortcut ("Ctrl+Alt+G"), or noShortcutText; while recording the modifiers held and an ellipsis, or
    // waitingText.
    QString text() const;
    const QString& note() const { return note_; }
    bool hasShortcut() const { return registry_.shortcut(name_).has_value(); }
    QString clearLabel() const { return QStringLiteral("Remove shortcut"); }

    Q_INVOKABLE void start();
    // Stops recording and changes nothing (the field lost the focus, or Escape).
    Q_INVOKABLE void cancel();
    // No shortcut from now on.
    Q_INVOKABLE void clear();
    // A key-down in the field; answers whether the recorder took it, so the field keeps it from other controls.
    Q_INVOKABLE bool keyPressed(quint32 nativeScanCode, int modifiers, bool autoRepeat, const QString& text);
    // Modifier keys went down or up while recording.
    Q_INVOKABLE void modifiersChanged(int modifiers);
    // The shortcut may have changed elsewhere.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    void take(const HotkeyCombo& combo);
    void stop();

    ShortcutRegistry& registry_;
    ShortcutRegistry::Name name_;
    KeyboardKind kind_;
    KeyTranslator translate_;
    bool recording_ = false;
    EventFlags held_ = 0;
    QString note_;
};

} // namespace mendra
