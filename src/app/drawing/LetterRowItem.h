#pragma once
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// What a child of a LetterRow sets: the share of its natural width it takes in the row.
class LetterRowAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal letterWidth READ letterWidth WRITE setLetterWidth NOTIFY letterWidthChanged)
public:
    using QObject::QObject;
    qreal letterWidth() const { return letterWidth_; }
    void setLetterWidth(qreal width);

signals:
    void letterWidthChanged();

private:
    qreal letterWidth_ = 1;
};

// Sets its children side by side on one line with no spacing, each at its natural (implicit) size and taking its
// `LetterRow.letterWidth` share of its natural width; a child wider than its slot is centred on it. Its implicit
// size is the sum of the slots by the tallest child.
class LetterRowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LetterRow)
    QML_ATTACHED(LetterRowAttached)
public:
    explicit LetterRowItem(QQuickItem* parent = nullptr);

    static LetterRowAttached* qmlAttachedProperties(QObject* object);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Synchronously, so that its implicit size is right as soon as a child changes.
    void relayout();
    void watch(QQuickItem* child);
};

} // namespace mendra
