/*
 * Builds the setup's two fix scenes as plain maps, so that a view can draw either with the same
 * code. The demo is computed from seconds and the done heal from a progress, and both end in
 * scene(), which turns the words, the key state and the badge into one shape. No state is kept
 * here, so the caller supplies the time for each frame.
 */
#include "views/QmlFixScenes.h"

#include "setup/DoneHeal.h"
#include "setup/FixDemoScene.h"
#include "setup/SetupCopy.h"
#include "views/QmlNumber.h"

#include <QVariantList>

namespace mendra {

namespace {

QString formName(SceneWord::Form form)
{
    switch (form) {
    case SceneWord::Form::plain:
        return QStringLiteral("plain");
    case SceneWord::Form::marked:
        return QStringLiteral("marked");
    case SceneWord::Form::resolving:
        return QStringLiteral("resolving");
    case SceneWord::Form::flipping:
        return QStringLiteral("flipping");
    case SceneWord::Form::fixed:
        return QStringLiteral("fixed");
    case SceneWord::Form::struck:
        return QStringLiteral("struck");
    }
    // Only a value outside the enum gets here; the empty name matches none of the forms a view
    // knows.
    return {};
}

QVariantList wordList(const QList<SceneWord>& words)
{
    QVariantList all;
    for (const SceneWord& word : words) {
        // Worked out for every word whatever its form, so each map has the same keys and a view's
        // bindings never meet an undefined one.
        const SceneWord::Flip flip = SceneWord::flip(word.progress);
        all.append(QVariantMap{{QStringLiteral("form"), formName(word.form)},
                               {QStringLiteral("text"), word.text},
                               {QStringLiteral("fix"), word.fix},
                               {QStringLiteral("progress"), word.progress},
                               {QStringLiteral("typoOpacity"), flip.typoOpacity},
                               {QStringLiteral("typoY"), flip.typoY},
                               {QStringLiteral("fixOpacity"), flip.fixOpacity},
                               {QStringLiteral("fixY"), flip.fixY}});
    }
    return all;
}

// The shape shared by demo() and heal(); a key added here appears in both.
QVariantMap scene(const QList<SceneWord>& words, bool keyDown, const SceneBadge& badge)
{
    return {{QStringLiteral("words"), wordList(words)},
            {QStringLiteral("keyDown"), keyDown},
            {QStringLiteral("badgeOpacity"), badge.opacity},
            {QStringLiteral("badgeX"), badge.x}};
}

} // namespace

qreal QmlFixScenes::width()
{
    return FixDemoScene::width;
}

int QmlFixScenes::framesPerSecond()
{
    return FixDemoScene::framesPerSecond;
}

qreal QmlFixScenes::healDuration()
{
    return DoneHeal::duration;
}

QString QmlFixScenes::eyebrow()
{
    return SetupCopy::demoEyebrow();
}

QString QmlFixScenes::fixed()
{
    return SetupCopy::demoFixed();
}

int QmlFixScenes::maxWords()
{
    // Room for each word to count twice, as a typo and as its fix: with 4 words the answer is 8.
    // It is an upper bound, not the number of items in a given frame.
    return int(FixDemo::words().size()) * 2;
}

QVariantMap QmlFixScenes::demo(const QVariant& pinned, bool animate, bool reduceMotion, double seconds)
{
    // A pin of 0 is a real pin; only undefined, null or something that is no number leaves this
    // empty.
    const std::optional<double> pin = optionalNumber(pinned);
    // The pin wins over the running time: pinned at 2.5 with 7 seconds gone, the scene is drawn at
    // 2.5. The pin is still passed on by itself below, because the rules also need to know whether
    // there is one.
    const double at = pin.value_or(seconds);
    const FixDemo::Frame frame = FixDemoScene::frame(pin, animate, reduceMotion, at);
    // The frame and the badge get the same moment; with different ones the badge would not match
    // the words beside it.
    QVariantMap map = scene(FixDemoScene::words(frame), frame.keyDown, FixDemoScene::badge(frame, at));
    // Added after scene(), as only the demo tells whether it plays; the heal's map has no such
    // key.
    map.insert(QStringLiteral("plays"), FixDemoScene::plays(pin, animate, reduceMotion));
    return map;
}

QVariantMap QmlFixScenes::heal(double p)
{
    const DoneHeal::Scene s = DoneHeal::scene(p);
    return scene(s.words, s.keyDown, s.badge);
}

QString QmlFixScenes::leadWord(const QString& keyLine)
{
    return FixDemoScene::leadWord(keyLine);
}

QString QmlFixScenes::demoLabel(const QString& keyLine)
{
    return FixDemoScene::accessibilityLabel(keyLine);
}

QString QmlFixScenes::healLabel(const QString& keyLine)
{
    return DoneHeal::accessibilityLabel(keyLine);
}

} // namespace mendra
