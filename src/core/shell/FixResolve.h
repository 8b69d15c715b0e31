#pragma once
#include "words/LetterDiff.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>

// A single word being corrected, drawn at a moment p of its run (0 = the user's word, 1 or more = the settled
// fix): kept letters turn from ink to the fix colour, removed letters fade, drift up and close their gap, added
// letters fade in from below and open their space, and an underline fades in under the result. The views own no
// clock and set no font; this decides what each piece looks like at p.
namespace mendra::FixResolve {

// Letters of one kind, joined in order.
struct Run {
    QString text;
    LetterDiff::Kind kind = LetterDiff::Kind::keep;
    bool operator==(const Run&) const = default;
};

// Consecutive operations of equal kind become one run.
QList<Run> runs(const QList<LetterDiff::Op>& ops);

// One copy of a piece of text: its opacity and how far it is moved down (negative: up), in points.
struct Layer {
    double opacity = 0;
    double offsetY = 0;
    bool operator==(const Layer&) const = default;
};

// A piece of the word at a moment: the user's letters in ink, the same or other letters in the fix colour above
// them with an underline at its own opacity (inside the fix layer's), and the share of its natural width the
// piece takes in the row (LetterWidth).
struct Piece {
    QString inkText;
    QString fixText;
    Layer ink;
    Layer fix;
    double underline = 0;
    double letterWidth = 1;
    bool operator==(const Piece&) const = default;
};

enum class Form {
    settled,   // the fixed word, underlined: one piece
    crossFade, // the whole words, one over the other: one piece, letterWidth unused
    letters,   // one piece per run, set side by side in a LetterRow
};

struct Frame {
    Form form = Form::settled;
    QList<Piece> pieces;
    bool operator==(const Frame&) const = default;
};

// Where changed run k of n (counted from 0) plays: it starts at once when alone, else at 0.34 k / (n - 1), and
// lasts 0.51; all are done at 0.85.
std::pair<double, double> changeWindow(int k, int n);

Frame frame(const QString& from, const QString& to, double p);

// The strike line through the user's word of `textSize` at `progress`: 1 point high, eased from the leading edge
// to the whole width, its top 0.56 of the text's height down, on a whole point.
QRectF strikeLine(QSizeF textSize, double progress);

} // namespace mendra::FixResolve

// Sets pieces side by side on one line with no spacing, each taking `letterWidth` of its natural width; a piece
// wider than its slot is centred on it and overhangs both sides equally.
namespace mendra::LetterRow {

struct Placement {
    QList<QPointF> origins; // top-left corner of each piece, at its natural size
    QSizeF size;            // the row: the sum of the slots, the tallest piece
    bool operator==(const Placement&) const = default;
};

Placement place(const QList<QSizeF>& natural, const QList<double>& letterWidths);

} // namespace mendra::LetterRow
