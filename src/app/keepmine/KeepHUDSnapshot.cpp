/*
 * Puts the card into named states and draws one of them off screen. samples() pairs each name with
 * a function that fills a model through setOffer(), setNote() and keep(), so row states arise as
 * they do on the live card. render() makes a new model and panel for each call, so nothing carries
 * over from one sample to the next.
 */
#include "keepmine/KeepHUDSnapshot.h"

#include "keepmine/KeepHUDModel.h"
#include "keepmine/KeepHUDPanel.h"

#include <QQuickItem>

namespace mendra::KeepHUDSnapshot {

namespace {

// The place starts at 0 and spans the fixed word, as it would stand in the corrected text; edits()
// then moves it along.
WordEdit edit(const QString& original, const QString& fixed)
{
    return {{original, fixed}, {0, fixed.size()}};
}

QList<WordEdit> edits(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<WordEdit> out;
    qint64 at = 0;
    // Places the fixed words as if one character stood between them: "the", "color" and "receive"
    // get the locations 0, 4 and 10.
    for (const auto& [original, fixed] : pairs) {
        WordEdit e = edit(QString::fromUtf8(original), QString::fromUtf8(fixed));
        e.at.location = at;
        at += e.at.length + 1;
        out.append(e);
    }
    return out;
}

// Keeps rows as the view's buttons would, each answering its text.
void keepRows(KeepHUDModel& model, const QStringList& answers)
{
    int next = 0;
    // keep() calls this once for each row it accepts, in order, so the first row gets the first
    // answer.
    model.onKeep = [&](const WordEdit&) { return answers.value(next++); };
    // The offer must be on the model already, as keep() ignores an index without a row. Fewer
    // answers than rows leave the rest on offer: three changes with two answers keep the third
    // button.
    for (int i = 0; i < answers.size(); ++i)
        model.keep(i);
    // The callback above refers to locals of this function, so it must not stay on the model after
    // the return.
    model.onKeep = [](const WordEdit&) { return QString(); };
}

const QString learned = QStringLiteral(
    "Learned \u201Cteh\u201D, \u201Ccolour\u201D. It stays as you write it; remove it in Settings.");

} // namespace

QList<Sample> samples()
{
    return {
        {QStringLiteral("one-row"), [](KeepHUDModel& m) { m.setOffer(std::nullopt, edits({{"teh", "the"}})); }},
        {QStringLiteral("three-rows"),
         [](KeepHUDModel& m) {
             m.setOffer(std::nullopt, edits({{"teh", "the"}, {"colour", "color"}, {"recieve", "receive"}}));
         }},
        {QStringLiteral("five-changes"),
         [](KeepHUDModel& m) {
             // Two changes more than the card has rows for, so moreLine() has a remainder to
             // report.
             m.setOffer(std::nullopt, edits({{"teh", "the"}, {"colour", "color"}, {"recieve", "receive"},
                                             {"untill", "until"}, {"wich", "which"}}));
         }},
        {QStringLiteral("note-and-rows"),
         [](KeepHUDModel& m) { m.setOffer(learned, edits({{"adress", "address"}, {"tomorow", "tomorrow"}})); }},
        {QStringLiteral("kept-rows"),
         [](KeepHUDModel& m) {
             m.setOffer(std::nullopt, edits({{"teh", "the"}, {"colour", "color"}, {"recieve", "receive"}}));
             keepRows(m, {QStringLiteral("Kept"), QStringLiteral("Put back. Check the text")});
         }},
        {QStringLiteral("kept-dictionary-full"),
         [](KeepHUDModel& m) {
             m.setOffer(std::nullopt, edits({{"colour", "color"}}));
             keepRows(m, {QStringLiteral("Added. Put it back yourself; dictionary full")});
         }},
        {QStringLiteral("note-alone"), [](KeepHUDModel& m) { m.setNote(learned); }},
        {QStringLiteral("long-words"),
         [](KeepHUDModel& m) {
             m.setOffer(std::nullopt, edits({{"incomprehensibilities", "incomprehensibility"},
                                             {"antidisestablishmentarianisms", "antidisestablishmentarianism"}}));
         }},
    };
}

ViewSnapshot::Snapshot render(QQmlEngine& engine, const Sample& sample, const Pins& pins)
{
    // Declared before the panel and so destroyed after it, because the panel's view holds a
    // pointer to this model.
    KeepHUDModel model;
    model.setReduceMotion(pins.reduceMotion);
    // Filled before the panel exists, so the view starts out with the final content instead of
    // changing to it.
    sample.fill(model);
    const bool composited = pins.composited;
    KeepHUDPanel panel(engine, model, {pins.progress, pins.animate, [composited] { return composited; }});
    return ViewSnapshot::ofPanel(panel);
}

} // namespace mendra::KeepHUDSnapshot
