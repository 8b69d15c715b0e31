/*
 * Judges key-downs and modifier gestures while the user picks a trigger. Both routes end in
 * offer(), which proposes a new spec first and confirms it when it is offered again. The candidate
 * it remembers is the state that links one call to the next; ignored and refused keys leave it in
 * place.
 */
#include "triggers/TriggerRecorder.h"

#include "triggers/KeyNames.h"
#include "triggers/KeyTrigger.h"

#include <algorithm>

namespace mendra {

QString RecorderResult::description() const
{
    const auto specText = [this] {
        return spec_ ? QStringLiteral("(%1, %2)").arg(spec_->code).arg(rawValue(spec_->mode)) : QString();
    };
    switch (kind_) {
    case Kind::refused:
        return QStringLiteral("refused(%1)").arg(reason_);
    case Kind::candidate:
        return QStringLiteral("candidate%1%2").arg(specText(), warning_ ? QStringLiteral(" ") + *warning_ : QString());
    case Kind::confirmed:
        return QStringLiteral("confirmed%1").arg(specText());
    case Kind::none:
        return QStringLiteral("none");
    }
    return {};
}

bool TriggerRecorder::keepsForTyping(quint16 code, const std::optional<QString>& character)
{
    if (refusedCodes.contains(code) || editingCodes.contains(code))
        return true;
    if (!character)
        return false;
    // Works on whole code points, so a surrogate pair is judged as one character. One printable
    // character is enough to keep the key for typing; an empty string is not.
    const auto scalars = character->toUcs4();
    return std::any_of(scalars.cbegin(), scalars.cend(),
                       [](char32_t scalar) { return !KeyNames::isControlScalar(scalar); });
}

RecorderResult TriggerRecorder::keyDown(quint16 code, EventFlags flags, bool isRepeat,
                                        const std::optional<QString>& character, const TriggerSpec& current)
{
    if (isRepeat)
        return RecorderResult::none();
    // Modifier keys arrive as gestures instead.
    if (TriggerKeys::modifierBits(code) || code == TriggerKeys::capsLock)
        return RecorderResult::none();
    // Comes before the typing test, which would refuse this key for the character it types.
    if (sectionCodes.contains(code)) {
        if (flags & KeyTrigger::modifierMask)
            return RecorderResult::none();
        if (character && sectionCharacters.contains(*character))
            return offer({code, TriggerMode::press}, current);
        return RecorderResult::refused(typesText);
    }
    if (keepsForTyping(code, character))
        return RecorderResult::refused(typesText);
    // Checked after the typing test, so a typing key held with Command is still refused with a
    // reason instead of being ignored.
    if (flags & TriggerKeys::shortcutBits)
        return RecorderResult::none();
    return offer({code, TriggerMode::press}, current);
}

RecorderResult TriggerRecorder::gesture(const ModifierGesture& gesture, const TriggerSpec& current)
{
    const auto mode = gesture.kind() == ModifierGesture::Kind::tap ? TriggerMode::tap : TriggerMode::doubleTap;
    return offer({gesture.code(), mode}, current);
}

RecorderResult TriggerRecorder::offer(const TriggerSpec& spec, const TriggerSpec& current)
{
    // With right Option tap as current, a first double tap of right Control becomes the candidate
    // and a second confirms it, while tapping right Option confirms at once. Any other spec
    // replaces the candidate.
    if (spec == current || candidate == spec) {
        candidate.reset();
        return RecorderResult::confirmed(spec);
    }
    candidate = spec;
    return RecorderResult::candidate(spec, warning(spec));
}

std::optional<QString> TriggerRecorder::warning(const TriggerSpec& spec) const
{
    if (spec.code == TriggerKeys::fn)
        return fnWarning;
    // Pause has the same code as f15, so the keyboard kind keeps this warning away from a PC-style
    // Pause key.
    if (kind == KeyboardKind::apple && (spec.code == TriggerKeys::f14 || spec.code == TriggerKeys::f15))
        return brightnessWarning;
    return std::nullopt;
}

} // namespace mendra
