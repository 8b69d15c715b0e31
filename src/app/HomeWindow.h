#pragma once
#include "CorvaneWindow.h"
#include "HomePage.h"

#include "home/HomeModel.h"

#include <memory>

namespace mendra {

// The Home window: one showing of the Home page over its own model, in a window of the page's size. A new one
// is built each time Home is shown, so its figures are fresh. GUI thread only.
class HomeWindow final : public CorvaneWindow {
    Q_OBJECT
public:
    // The model's stores and everything in `inputs` must outlive the window; `activator` may be null.
    HomeWindow(QQmlEngine& engine, std::unique_ptr<HomeModel> model, HomePage::Inputs inputs,
               WindowActivator* activator = nullptr);
    ~HomeWindow() override;

    HomeModel& model() { return *model_; }
    HomePage& page() { return *page_; }

private:
    std::unique_ptr<HomeModel> model_;
    std::unique_ptr<HomePage> page_;
};

} // namespace mendra
