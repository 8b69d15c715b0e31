#pragma once
#include "practice/TypoTextCoordinator.h"

#include "setup/TrySample.h"

#include <optional>

namespace mendra {

class SetupModel;

// What the setup's practice editor does with its text view: loads the chosen sample's misspelt sentence,
// selected whole, and loads it again when the setup model's sample changes; registers the view with the model
// so the shell can run a practice fix over it; underlines the sample's misspelt words after every change of
// the text; and turns Return into the setup's primary action, so it never makes a new line. A live editor takes
// the keyboard focus by itself. GUI thread only.
class PracticeEditorCoordinator : public TypoTextCoordinator {
    Q_OBJECT
    QML_ELEMENT
    // The setup model (a SetupModel); held weakly.
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
public:
    static constexpr qreal lineSpacing = 4;

    explicit PracticeEditorCoordinator(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    bool live() const { return live_; }
    void setLive(bool live);

    // The sample whose sentence is loaded; nothing before the first load.
    const std::optional<TrySample>& sample() const { return sample_; }

    // Puts `sample`'s misspelt sentence in the view, marks its typos and selects it whole.
    void load(TrySample sample);
    // Return: the setup's primary action while the model exists; never a new line.
    void insertNewline();

    void componentComplete() override;

signals:
    void modelChanged();
    void liveChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QStringList typos() const override;
    void textViewReplaced(QQuickItem* previous) override;

private:
    // After any change of the model or the view: the view registered again, the sample reloaded when it changed.
    void update();
    // Focus and the whole sentence selected, at the next turn of the event loop.
    void focusSoon();

    QPointer<SetupModel> model_;
    bool live_ = false;
    bool complete_ = false;
    std::optional<TrySample> sample_;
};

} // namespace mendra
