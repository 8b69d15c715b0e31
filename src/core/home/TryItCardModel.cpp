/*
 * Keeps the card's trigger choice and sentence current by working both out again whenever the
 * preferences, the Home model's shortcut or the keyboard changes. Every path ends in refresh(),
 * which reads its sources afresh and emits changed() only when the tap or the line differs.
 */
#include "home/TryItCardModel.h"

#include "home/HomeModel.h"
#include "home/TryItCard.h"
#include "shell/Keycaps.h"

namespace mendra {

TryItCardModel::TryItCardModel(const PreferenceStore& defaults, HomeModel& model, const KeyboardLayout& layout,
                               KeyboardKind keyboard, QObject* parent)
    : QObject(parent), defaults_(defaults), model_(model), layout_(layout), keyboard_(keyboard)
{
    connect(&defaults_, &PreferenceStore::changed, this, &TryItCardModel::refresh);
    connect(&model_, &HomeModel::shortcutChanged, this, &TryItCardModel::refresh);
    refresh();
}

void TryItCardModel::setKeyboard(const KeyboardLayout& layout, KeyboardKind keyboard)
{
    layout_ = layout;
    keyboard_ = keyboard;
    refresh();
}

void TryItCardModel::refresh()
{
    const TapTrigger tap = MendraSettings::tapTrigger(defaults_);
    std::optional<QString> shortcut;
    if (model_.shortcut())
        shortcut = Keycaps::shortcutText(*model_.shortcut(), keyboard_);
    const QString line =
        TryItCard::line(tap, layout_, shortcut, MendraSettings::triggerSpec(defaults_), keyboard_);
    // line_ starts empty and a built line never is, so the constructor's refresh() gets past this.
    if (tap == tap_ && line == line_)
        return;
    tap_ = tap;
    line_ = line;
    emit changed();
}

} // namespace mendra
