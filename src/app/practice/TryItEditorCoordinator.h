#pragma once
#include "practice/TypoTextCoordinator.h"

namespace mendra {

class HomeModel;

// What the Home try-it box does with its text view: starts it from the misspelt practice sentence, underlines
// its misspelt words, and registers the view with the Home model so the shell can run a practice fix over it.
// Nothing typed is kept. GUI thread only.
class TryItEditorCoordinator : public TypoTextCoordinator {
    Q_OBJECT
    QML_ELEMENT
    // The Home model (a HomeModel); held weakly.
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
public:
    static constexpr qreal lineSpacing = 3;

    explicit TryItEditorCoordinator(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);

    void componentComplete() override;

signals:
    void modelChanged();

protected:
    QStringList typos() const override;
    void textViewReplaced(QQuickItem* previous) override;

private:
    void registerView();

    QPointer<HomeModel> model_;
    bool complete_ = false;
};

} // namespace mendra
