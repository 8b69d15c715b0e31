#pragma once
#include "practice/SquiggleLayoutManager.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// What a practice text view's coordinator shares: the view and its squiggle layer, and the misspelt words of the
// practice text underlined, as whole words, after every change of the text (typing, pasting, undo, a practice
// fix). Subclasses say which words are misspelt and what else follows a new view. GUI thread only.
class TypoTextCoordinator : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* textView READ textView WRITE setTextView NOTIFY textViewChanged)
    Q_PROPERTY(mendra::SquiggleLayoutManager* squiggles READ squiggles WRITE setSquiggles NOTIFY squigglesChanged)
public:
    explicit TypoTextCoordinator(QObject* parent = nullptr);

    QQuickItem* textView() const { return textView_.data(); }
    void setTextView(QQuickItem* textView);
    SquiggleLayoutManager* squiggles() const { return squiggles_.data(); }
    void setSquiggles(SquiggleLayoutManager* squiggles);

    void classBegin() override {}

public slots:
    // Underlines every whole-word, case-sensitive occurrence of the misspelt words.
    void remark();

signals:
    void textViewChanged();
    void squigglesChanged();

protected:
    // The words to underline.
    virtual QStringList typos() const = 0;
    // Called once the view changed from `previous`, before textViewChanged.
    virtual void textViewReplaced(QQuickItem* previous) { Q_UNUSED(previous); }

    QPointer<QQuickItem> textView_;

private:
    QPointer<SquiggleLayoutManager> squiggles_;
};

} // namespace mendra
