#pragma once
#include "HomePage.h"

#include "home/HomeModel.h"

#include <QQuickView>

#include <memory>

class QQmlEngine;

namespace mendra {

// The Home window: one showing of the Home page over its own model, in a decorated window of the page's fixed
// size (not resizable, no minimise or maximise), titled with the product's name on the paper colour. A new one
// is built each time Home is shown, so its figures are fresh. GUI thread only.
class HomeWindow final : public QQuickView {
    Q_OBJECT
public:
    // The model's stores and everything in `inputs` must outlive the window.
    HomeWindow(QQmlEngine& engine, std::unique_ptr<HomeModel> model, HomePage::Inputs inputs);
    ~HomeWindow() override;

    HomeModel& model() { return *model_; }
    HomePage& page() { return *page_; }
    // The view's load errors; empty when it loaded.
    QString loadErrors() const;

private:
    std::unique_ptr<HomeModel> model_;
    std::unique_ptr<HomePage> page_;
};

} // namespace mendra
