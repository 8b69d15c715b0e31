#include "ScreenCatalog.h"
#include "drawing/Palette.h"

#include "setup/SetupModel.h"

namespace mendra::screens {

namespace {

// The setup's practice editor, 360 x 76 on its sheet as the try-it step holds it, over a setup model showing
// `sample`, after `edit` (JavaScript run on the editor once it has loaded its sentence).
std::function<ViewSnapshot::Snapshot(QQmlEngine&)> editor(TrySample sample, const QString& edit)
{
    return [sample, edit](QQmlEngine& engine) {
        const SetupFacts met{true, true, true};
        SetupModel model(SetupFlow(met, SetupStep::tryIt, 0, false, KeyboardKind::other), {TrySample::en, TrySample::nl},
                         [met] { return met; }, [] { return 0.0; });
        model.schedule = [](double, std::function<void()>) {};
        model.setSample(sample);
        const QString qml = QStringLiteral(R"(
Rectangle {
    required property QtObject model
    width: 384; height: 100; radius: 8
    color: BrandPalette.sheet
    border.color: BrandPalette.line
    PracticeEditor {
        id: editor
        x: 12; y: 12; width: 360; height: 76
        model: parent.model
        Component.onCompleted: { %1 }
    }
})")
                                .arg(edit);
        return ViewSnapshot::renderQml(engine, qml, {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}},
                                       16, Palette::paper());
    };
}

} // namespace

void addPractice(Catalog& c)
{
    const QString g = QStringLiteral("practice");
    // As the step shows it: the sentence selected, each misspelt word underlined.
    c.add(g, "editor-english", editor(TrySample::en, {}));
    c.add(g, "editor-dutch", editor(TrySample::nl, {}));
    // After a practice fix: the fixed sentence, nothing left to underline.
    const QString fixed = TrySample(TrySample::en).fixed();
    const QString fix = QStringLiteral("editor.textView.remove(0, editor.textView.length); "
                                       "editor.textView.insert(0, \"%1\");")
                            .arg(fixed);
    c.add(g, "editor-fixed", editor(TrySample::en, fix));
    // A misspelt word typed again after the fix is underlined again.
    c.add(g, "editor-typed-again",
          editor(TrySample::en, fix + QStringLiteral(" editor.textView.insert(editor.textView.length, \" wich\");")));
    // Deleting the sentence leaves no underline; a narrow box wraps the sentence over more lines.
    c.add(g, "editor-emptied", editor(TrySample::en, QStringLiteral("editor.textView.remove(0, editor.textView.length);")));
    c.add(g, "editor-narrow", editor(TrySample::en, QStringLiteral("editor.width = 200;")));
}

} // namespace mendra::screens
