/*
 * Turns character ranges of a text view into wavy strokes laid over it. Changes of the view's
 * text, size, font or position and new ranges all end in relayout(), which asks for a polish;
 * updatePolish() then measures the ranges against the view's QTextDocument on the GUI thread and
 * stores the result in drawn_, and paint() strokes only what is stored there. Measuring passes
 * through three coordinate systems: the document's, the view's and this item's.
 */
#include "practice/SquiggleLayoutManager.h"

#include "drawing/Palette.h"
#include "practice/PracticeTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace mendra {

namespace {

// The top left of the line that holds `position`, in the document's coordinates.
std::optional<QPointF> lineTopAt(QTextDocument& doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    // Has to come before the line lookup: a block that is not laid out yet has no lines to find.
    const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return std::nullopt;
    return blockRect.topLeft() + QPointF(line.cursorToX(position - block.position()), line.y());
}

// Where the view draws its document: its own caret rectangle at the start against the document's.
std::optional<QPointF> documentOrigin(QQuickItem& view, QTextDocument& doc)
{
    QRectF caret;
    const std::optional<QPointF> inDocument = lineTopAt(doc, 0);
    // positionToRectangle is called by name since QQuickItem does not declare it; a view without
    // that method gives no origin.
    if (!inDocument
        || !QMetaObject::invokeMethod(&view, "positionToRectangle", Q_RETURN_ARG(QRectF, caret), Q_ARG(int, 0)))
        return std::nullopt;
    // The document may start away from the view's corner, through padding for instance, so its
    // origin is found by subtraction: a caret at (10, 6) in the view for a character at (4, 4) in
    // the document puts the document at (6, 2).
    return caret.topLeft() - *inDocument;
}

} // namespace

SquiggleLayoutManager::SquiggleLayoutManager(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SquiggleLayoutManager::setTextView(QQuickItem* textView)
{
    if (textView_ == textView)
        return;
    if (textView_)
        disconnect(textView_, nullptr, this, nullptr);
    textView_ = textView;
    if (textView_) {
        // Anything that moves the text moves its underlines.
        connect(textView_, SIGNAL(textChanged()), this, SLOT(relayout()));
        connect(textView_, SIGNAL(contentSizeChanged()), this, SLOT(relayout()));
        connect(textView_, SIGNAL(fontChanged(QFont)), this, SLOT(relayout()));
        connect(textView_, &QQuickItem::widthChanged, this, &SquiggleLayoutManager::relayout);
        connect(textView_, &QQuickItem::xChanged, this, &SquiggleLayoutManager::relayout);
        connect(textView_, &QQuickItem::yChanged, this, &SquiggleLayoutManager::relayout);
    }
    relayout();
    emit textViewChanged();
}

void SquiggleLayoutManager::setTypoRanges(const QList<TextSpan>& ranges)
{
    if (typoRanges_ == ranges)
        return;
    typoRanges_ = ranges;
    relayout();
    emit typoRangesChanged();
}

void SquiggleLayoutManager::relayout()
{
    // Several calls before the next frame end in a single updatePolish().
    polish();
}

void SquiggleLayoutManager::updatePolish()
{
    drawn_ = squiggles();
    update();
}

QList<SquiggleLayoutManager::Squiggle> SquiggleLayoutManager::squiggles() const
{
    const PracticeTextView view(textView_);
    QTextDocument* doc = view.document();
    if (!doc || typoRanges_.isEmpty())
        return {};
    const std::optional<QPointF> origin = documentOrigin(*textView_, *doc);
    if (!origin)
        return {};
    const QPointF offset = *origin + mapFromItem(textView_, QPointF(0, 0));
    const qint64 size = doc->characterCount() - 1; // without the closing paragraph break

    QList<Squiggle> out;
    for (const TextSpan& range : typoRanges_) {
        if (range.length <= 0 || !range.liesWithin(size))
            continue;
        const int from = int(range.location);
        const int to = int(range.location + range.length);
        std::optional<qreal> baseline;
        qreal left = 0;
        qreal right = 0;
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
            const QRectF blockRect = doc->documentLayout()->blockBoundingRect(block);
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int lineStart = block.position() + line.textStart();
                // A range from 8 to 14 over lines holding 0 to 10 and 10 to 20 gives 8 to 10 on
                // the first line and 10 to 14 on the second.
                const int start = std::max(from, lineStart);
                const int end = std::min(to, lineStart + line.textLength());
                if (end <= start)
                    continue; // none of the range's characters on this line
                const qreal x1 = blockRect.x() + line.cursorToX(start - block.position());
                const qreal x2 = blockRect.x() + line.cursorToX(end - block.position());
                // Only the first line that holds some of the range sets the height; later lines
                // just widen the span. Min and max are needed since right-to-left text puts the
                // start to the right of the end.
                if (!baseline) {
                    baseline = blockRect.y() + line.y() + line.ascent();
                    left = std::min(x1, x2);
                    right = std::max(x1, x2);
                } else {
                    left = std::min({left, x1, x2});
                    right = std::max({right, x1, x2});
                }
            }
        }
        if (baseline)
            out.append({left + offset.x(), right + offset.x(), *baseline + offset.y() + belowBaseline});
    }
    return out;
}

QPainterPath SquiggleLayoutManager::wave(const Squiggle& squiggle)
{
    QPainterPath path;
    // A NaN or infinite coordinate gives an empty path; an infinite endX would otherwise keep the
    // loop below running forever.
    if (!std::isfinite(squiggle.startX) || !std::isfinite(squiggle.endX) || !std::isfinite(squiggle.y))
        return path;
    path.moveTo(squiggle.startX, squiggle.y);
    qreal x = squiggle.startX;
    qreal bow = -amplitude;
    while (x < squiggle.endX) {
        // From 0 to 5 the pieces end at 2, 4 and 5, with controls at 1, 3 and 5. Both control
        // points of a piece coincide, so its curve peaks at three quarters of the amplitude, 1.05
        // off the line.
        const qreal next = std::min(squiggle.endX, x + halfWave);
        // The last half-wave may be short, and keeps its control points where a whole one has them.
        const QPointF control(x + halfWave / 2, squiggle.y + bow);
        path.cubicTo(control, control, QPointF(next, squiggle.y));
        x = next;
        bow = -bow;
    }
    return path;
}

void SquiggleLayoutManager::paint(QPainter* painter)
{
    if (drawn_.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPen pen(Palette::typo(), lineWidth, Qt::SolidLine, Qt::RoundCap);
    for (const Squiggle& squiggle : std::as_const(drawn_))
        painter->strokePath(wave(squiggle), pen);
}

} // namespace mendra
