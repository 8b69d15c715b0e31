#include "shell/FixResolve.h"

#include "shell/Motion.h"

#include <algorithm>
#include <cmath>

namespace mendra::FixResolve {

namespace {

using LetterDiff::Kind;

// The kept letters' change of colour plays over p from 0 to 0.6, the underline over p from 0.55 to 1.
constexpr double colourEnd = 0.6;
constexpr double underlineStart = 0.55;
// Each change lasts this long; the last one starts at lastStart.
constexpr double changeLength = 0.51;
constexpr double lastStart = 0.34;
// How far letters drift as they go or come, in points.
constexpr double drift = 4;

double c(double x)
{
    return Motion::curve(x);
}

Piece settledWord(const QString& to)
{
    Piece piece;
    piece.fixText = to;
    piece.fix = {1, 0};
    piece.underline = 1;
    return piece;
}

} // namespace

QList<Run> runs(const QList<LetterDiff::Op>& ops)
{
    QList<Run> out;
    for (const LetterDiff::Op& op : ops) {
        if (!out.isEmpty() && out.back().kind == op.kind)
            out.back().text += op.letter;
        else
            out.append({op.letter, op.kind});
    }
    return out;
}

std::pair<double, double> changeWindow(int k, int n)
{
    const double start = n <= 1 ? 0.0 : lastStart * k / (n - 1);
    return {start, start + changeLength};
}

Frame frame(const QString& from, const QString& to, double p)
{
    if (p >= 1)
        return {Form::settled, {settledWord(to)}};

    const auto ops = LetterDiff::ops(from, to);
    if (!ops) {
        const double d = c(p);
        Piece piece = settledWord(to);
        piece.inkText = from;
        piece.ink = {1 - d, -drift * d};
        piece.fix = {d, drift * (1 - d)};
        return {Form::crossFade, {piece}};
    }

    const QList<Run> all = runs(*ops);
    const int n = int(std::count_if(all.begin(), all.end(), [](const Run& r) { return r.kind != Kind::keep; }));
    const double a = c(p / colourEnd);
    const double b = c((p - underlineStart) / (1 - underlineStart));

    Frame out{Form::letters, {}};
    int k = 0;
    for (const Run& run : all) {
        Piece piece;
        switch (run.kind) {
        case Kind::keep:
            piece.inkText = run.text;
            piece.fixText = run.text;
            piece.ink = {1 - a, 0};
            piece.fix = {a, 0};
            piece.underline = b;
            break;
        case Kind::remove: {
            const auto [start, end] = changeWindow(k++, n);
            const double t = c((p - start) / (end - start));
            piece.inkText = run.text;
            piece.ink = {1 - t, -drift * t};
            piece.letterWidth = 1 - t;
            break;
        }
        case Kind::add: {
            const auto [start, end] = changeWindow(k++, n);
            const double t = c((p - start) / (end - start));
            piece.fixText = run.text;
            piece.fix = {t, drift * (1 - t)};
            piece.underline = b;
            piece.letterWidth = t;
            break;
        }
        }
        out.pieces.append(piece);
    }
    return out;
}

QRectF strikeLine(QSizeF textSize, double progress)
{
    return {0, std::round(0.56 * textSize.height()), c(progress) * textSize.width(), 1};
}

} // namespace mendra::FixResolve

namespace mendra::LetterRow {

Placement place(const QList<QSizeF>& natural, const QList<double>& letterWidths)
{
    Placement out;
    double x = 0;
    double height = 0;
    for (qsizetype i = 0; i < natural.size(); ++i) {
        const QSizeF s = natural[i];
        const double f = i < letterWidths.size() ? letterWidths[i] : 1.0;
        out.origins.append({x - (1 - f) * s.width() / 2, 0});
        x += s.width() * f;
        height = std::max(height, s.height());
    }
    out.size = {x, height};
    return out;
}

} // namespace mendra::LetterRow
