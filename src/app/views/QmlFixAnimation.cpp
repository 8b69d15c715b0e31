/*
 * Computes one picture of the fix animation per call: FixResolve works out the frame for a word
 * pair and a progress, and the result is flattened into maps QML can read. Time is the caller's,
 * as nothing here runs or remembers a clock. The strike line is worked out apart from the frame,
 * from the text's measured size.
 */
#include "views/QmlFixAnimation.h"

#include "drawing/Palette.h"
#include "shell/BrandTokens.h"
#include "shell/FixResolve.h"

#include <QVariantList>

namespace mendra {

QColor QmlFixAnimation::fixColour()
{
    return brandColor(BrandColor::fix);
}

QVariantMap QmlFixAnimation::frame(const QString& from, const QString& to, double progress)
{
    const FixResolve::Frame f = FixResolve::frame(from, to, progress);
    QVariantList pieces;
    // The ink and fix sides each have their own opacity and offset, flattened into separate keys
    // so that a view can bind them directly.
    for (const FixResolve::Piece& p : f.pieces) {
        pieces.append(QVariantMap{
            {QStringLiteral("inkText"), p.inkText},
            {QStringLiteral("fixText"), p.fixText},
            {QStringLiteral("inkOpacity"), p.ink.opacity},
            {QStringLiteral("inkOffset"), p.ink.offsetY},
            {QStringLiteral("fixOpacity"), p.fix.opacity},
            {QStringLiteral("fixOffset"), p.fix.offsetY},
            {QStringLiteral("underline"), p.underline},
            {QStringLiteral("letterWidth"), p.letterWidth},
        });
    }
    // Stays empty for a value outside the enum. The names below are what views compare with, so
    // changing one means changing the views too.
    QString form;
    switch (f.form) {
    case FixResolve::Form::settled:
        form = QStringLiteral("settled");
        break;
    case FixResolve::Form::crossFade:
        form = QStringLiteral("crossFade");
        break;
    case FixResolve::Form::letters:
        form = QStringLiteral("letters");
        break;
    }
    return {{QStringLiteral("form"), form}, {QStringLiteral("pieces"), pieces}};
}

int QmlFixAnimation::letterPieces(const QString& from, const QString& to)
{
    const auto ops = LetterDiff::ops(from, to);
    // Counts the runs made from the letter operations, not the operations themselves. No progress
    // goes in, so the number depends on the word pair alone; without operations there is nothing
    // to count and the answer is 0.
    return ops ? int(FixResolve::runs(*ops).size()) : 0;
}

QRectF QmlFixAnimation::strikeLine(double textWidth, double textHeight, double progress)
{
    return FixResolve::strikeLine(QSizeF(textWidth, textHeight), progress);
}

} // namespace mendra
