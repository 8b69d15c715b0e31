/*
 * Registers model classes with QML from outside, through empty gadget structs that moc reads, so
 * the classes' own headers need no QML registration macros. Each struct ties one C++ class to the
 * name views use for it and forbids creating it from QML. The structs hold no data.
 */
#pragma once
#include "install/LaunchAtLoginToggle.h"
#include "settings/DictionaryEditorModel.h"
#include "settings/FixLevelChoice.h"
#include "settings/SettingsForm.h"
#include "support/PreferenceChoice.h"
#include "support/PreferenceSwitch.h"
#include "triggers/ShortcutRecorder.h"
#include "words/WordListEdit.h"

#include <QtQml/qqmlregistration.h>

// The Settings window's models, made in the core library, as types of the views' module: the window hands them
// over; views never make one.
namespace mendra::qmltypes {

// The pattern for each type below: the foreign class needs its full header included above, and the
// named element is what views write. The text is the error QML reports when a view tries to create
// one.
struct SettingsFormType {
    Q_GADGET
    QML_FOREIGN(mendra::SettingsForm)
    QML_NAMED_ELEMENT(SettingsForm)
    QML_UNCREATABLE("made by the Settings window")
};

struct PreferenceChoiceType {
    Q_GADGET
    QML_FOREIGN(mendra::PreferenceChoice)
    QML_NAMED_ELEMENT(PreferenceChoice)
    QML_UNCREATABLE("made by the Settings window")
};

struct PreferenceSwitchType {
    Q_GADGET
    QML_FOREIGN(mendra::PreferenceSwitch)
    QML_NAMED_ELEMENT(PreferenceSwitch)
    QML_UNCREATABLE("made by the Settings window")
};

struct ShortcutRecorderType {
    Q_GADGET
    QML_FOREIGN(mendra::ShortcutRecorder)
    QML_NAMED_ELEMENT(ShortcutRecorder)
    QML_UNCREATABLE("made by the Settings window")
};

struct FixLevelChoiceType {
    Q_GADGET
    QML_FOREIGN(mendra::FixLevelChoice)
    QML_NAMED_ELEMENT(FixLevelChoice)
    QML_UNCREATABLE("made by the Settings window")
};

struct DictionaryEditorModelType {
    Q_GADGET
    QML_FOREIGN(mendra::DictionaryEditorModel)
    QML_NAMED_ELEMENT(DictionaryEditorModel)
    QML_UNCREATABLE("made by the Settings window")
};

// The reason differs from the others: this object comes from a window's model, not from the window
// itself.
struct WordListEditType {
    Q_GADGET
    QML_FOREIGN(mendra::WordListEdit)
    QML_NAMED_ELEMENT(WordListEdit)
    QML_UNCREATABLE("made by its window's model")
};

struct LaunchAtLoginToggleType {
    Q_GADGET
    QML_FOREIGN(mendra::LaunchAtLoginToggle)
    QML_NAMED_ELEMENT(LaunchAtLoginToggle)
    QML_UNCREATABLE("made by the Settings window")
};

} // namespace mendra::qmltypes
