#pragma once
#include "SquiggleLayoutManager.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

class HomeModel;

// What the Home try-it box does with its text view: starts it from the misspelt practice sentence, underlines
// the sentence's misspelt words wherever they stand as whole words after every change of the text (typing,
// pasting, undo, a practice fix), and registers the view with the Home model so the shell can run a practice
// fix over it. Nothing typed is kept. GUI thread only.
class TryItEditorCoordinator : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The Home model (a HomeModel); held weakly.
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQuickItem* textView READ textView WRITE setTextView NOTIFY textViewChanged)
    Q_PROPERTY(mendra::SquiggleLayoutManager* squiggles READ squiggles WRITE setSquiggles NOTIFY squigglesChanged)
public:
    static constexpr qreal lineSpacing = 3;

    explicit TryItEditorCoordinator(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    QQuickItem* textView() const { return textView_.data(); }
    void setTextView(QQuickItem* textView);
    SquiggleLayoutManager* squiggles() const { return squiggles_.data(); }
    void setSquiggles(SquiggleLayoutManager* squiggles);

    void classBegin() override {}
    void componentComplete() override;

public slots:
    void remark();

signals:
    void modelChanged();
    void textViewChanged();
    void squigglesChanged();

private:
    void registerView();

    QPointer<HomeModel> model_;
    QPointer<QQuickItem> textView_;
    QPointer<SquiggleLayoutManager> squiggles_;
    bool complete_ = false;
};

} // namespace mendra
