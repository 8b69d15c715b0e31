#pragma once
#include "fix/TextSpan.h"

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// Draws a wavy underline under each typo range of a practice box's text view, over the text. Qt Quick's text
// has no wavy underline of its own, so this layer lays the ranges out against the view's document and strokes
// them itself. The owning editor sets the ranges after every change of the text; the layer never finds them.
class SquiggleLayoutManager : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The TextEdit whose text is underlined.
    Q_PROPERTY(QQuickItem* textView READ textView WRITE setTextView NOTIFY textViewChanged)
    Q_PROPERTY(int markCount READ markCount NOTIFY typoRangesChanged)
public:
    // One underline: from startX to endX on the line at y, in this item's coordinates.
    struct Squiggle {
        qreal startX = 0;
        qreal endX = 0;
        qreal y = 0;
        bool operator==(const Squiggle&) const = default;
    };

    static constexpr qreal belowBaseline = 3;
    static constexpr qreal halfWave = 2;
    static constexpr qreal amplitude = 1.4;
    static constexpr qreal lineWidth = 1.3;

    explicit SquiggleLayoutManager(QQuickItem* parent = nullptr);

    QQuickItem* textView() const { return textView_.data(); }
    void setTextView(QQuickItem* textView);

    // Character ranges (UTF-16) of the view's text, drawn in this order.
    const QList<TextSpan>& typoRanges() const { return typoRanges_; }
    void setTypoRanges(const QList<TextSpan>& ranges);
    int markCount() const { return int(typoRanges_.size()); }

    // The underlines of the ranges as the text is laid out now. A range that is empty or does not lie in the text
    // has none; a range over several lines has one, from its leftmost to its rightmost point, at the baseline of
    // its first line.
    QList<Squiggle> squiggles() const;
    // The wave of one underline: half-waves of 2 points, each a cubic curve whose control points both lie 1
    // point on, 1.4 points off the line, the first bowing up toward the text and then alternating.
    static QPainterPath wave(const Squiggle& squiggle);

    void paint(QPainter* painter) override;

signals:
    void textViewChanged();
    void typoRangesChanged();

protected:
    void updatePolish() override;

private slots:
    void relayout();

private:
    QPointer<QQuickItem> textView_;
    QList<TextSpan> typoRanges_;
    QList<Squiggle> drawn_; // laid out before each frame on the GUI thread, painted from here
};

} // namespace mendra
