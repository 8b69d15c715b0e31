/*
 * Turns the setup model's flow and the view's inputs into the texts and key names the shortcut
 * picture shows. Setters drop values that change nothing, store the rest in picture_ and end in
 * inputs(), which reads the keyboard again and emits both signals. A flow change from the model
 * takes a shorter way and emits only changed(). The getters compute afresh on each call from
 * picture_ and the flow, and have an answer for the case without a model.
 */
#include "setup/ShortcutPicture.h"

#include "views/QmlValues.h"
#include "views/ViewContext.h"

#include "setup/SetupCopy.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace mendra {

ShortcutPicture::ShortcutPicture(QObject* parent) : QObject(parent) {}

void ShortcutPicture::followKeyboard()
{
    // Without a view context nothing is connected, and the next call of inputs() tries again. Once
    // connected, keyboardWatch_ tests true and ends the later calls here.
    const ViewContext* context = ViewContext::of(qmlEngine(this));
    if (!context || keyboardWatch_)
        return;
    // Measured once, and again only when the keyboard changes: the picture redraws every tick.
    keyboardWatch_ = connect(context, &ViewContext::keyboardChanged, this, [this] {
        measureKeyboard();
        emit changed();
    });
    measureKeyboard();
}

void ShortcutPicture::measureKeyboard()
{
    // A given family wins: a keyboard change still emits changed(), but leaves the layout as it
    // was set.
    if (const ViewContext* context = ViewContext::of(qmlEngine(this)); context && !layoutGiven_)
        picture_.layout = context->keyboard().layout;
}

const SetupFlow* ShortcutPicture::flow() const
{
    return setup_ ? &setup_->flow() : nullptr;
}

void ShortcutPicture::inputs()
{
    if (setup_)
        picture_.keyboard = setup_->flow().keyboard();
    followKeyboard();
    emit inputsChanged();
    emit changed();
}

void ShortcutPicture::setSetup(QObject* setup)
{
    // An object of another type casts to null and so clears the model. The old connection goes
    // first, or the former model would go on driving the picture.
    auto* model = qobject_cast<SetupModel*>(setup);
    if (model == setup_)
        return;
    disconnect(watching_);
    setup_ = model;
    if (model)
        watching_ = connect(model, &SetupModel::flowChanged, this, [this] {
            picture_.keyboard = setup_->flow().keyboard();
            emit changed();
        });
    inputs();
}

void ShortcutPicture::setStored(const QString& raw)
{
    // Text that names no trigger counts as the key choice.
    const TapTrigger stored = TapTrigger::fromRaw(raw).value_or(TapTrigger::key);
    if (stored == picture_.stored)
        return;
    picture_.stored = stored;
    inputs();
}

QVariant ShortcutPicture::current() const
{
    return QmlValues::triggerSpec(picture_.current);
}

void ShortcutPicture::setCurrent(const QVariant& current)
{
    const std::optional<TriggerSpec> spec = QmlValues::triggerSpec(current);
    if (spec == picture_.current)
        return;
    picture_.current = spec;
    inputs();
}

QString ShortcutPicture::layout() const
{
    return layoutGiven_ ? QmlValues::family(picture_.layout.family) : QString();
}

void ShortcutPicture::setLayout(const QString& raw)
{
    const bool given = !raw.isEmpty();
    // Setting "iso" again while "iso" is given stops here, as does "" while nothing is given.
    // Going from "iso" to "" passes, since given is then false and layoutGiven_ true.
    if (given == layoutGiven_ && (!given || QmlValues::family(raw) == picture_.layout.family))
        return;
    // Set before measureKeyboard(), which leaves the layout alone while a family counts as given.
    layoutGiven_ = given;
    if (given)
        picture_.layout = KeyboardLayout(QmlValues::family(raw));
    else
        measureKeyboard();
    inputs();
}

QString ShortcutPicture::bigCap() const
{
    const SetupFlow* f = flow();
    const auto spec = f ? picture_.bigCap(*f) : picture_.current;
    return spec ? spec->keyName(picture_.keyboard, picture_.layout) : QString();
}

QString ShortcutPicture::instruction() const
{
    const SetupFlow* f = flow();
    if (!f)
        return SetupCopy::shownTrigger(std::nullopt, picture_.current, picture_.stored, picture_.layout,
                                       picture_.keyboard);
    return picture_.shownLine(*f);
}

QString ShortcutPicture::line() const
{
    return SetupCopy::capitalised(instruction());
}

QVariantList ShortcutPicture::goodKeys() const
{
    QVariantList keys;
    const SetupFlow* f = flow();
    if (!f)
        return keys;
    for (const auto& key : picture_.goodKeys(*f))
        keys.append(QVariantMap{{QStringLiteral("cap"), key.cap},
                                {QStringLiteral("label"), key.label},
                                {QStringLiteral("mode"), key.mode},
                                {QStringLiteral("marked"), key.marked}});
    return keys;
}

QString ShortcutPicture::accessibilityLabel() const
{
    const SetupFlow* f = flow();
    return f ? picture_.accessibilityLabel(*f) : line() + QStringLiteral(".");
}

void ShortcutPicture::setNow(double now)
{
    if (now == now_)
        return;
    now_ = now;
    inputs();
}

bool ShortcutPicture::down() const
{
    const SetupFlow* f = flow();
    return f && ShortcutIllustration::down(*f, now_);
}

} // namespace mendra
