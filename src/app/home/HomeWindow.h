#pragma once
#include "home/HomePage.h"
#include "windows/CorvaneWindow.h"

#include "home/HomeModel.h"

#include <memory>

namespace mendra {

// The Home window: one showing of the Home page over its own model, in a window of the page's size, or as high
// as the screen allows (the page then scrolls). A new one is built each time Home is shown, so its figures are
// fresh. GUI thread only.
class HomeWindow final : public CorvaneWindow {
    Q_OBJECT
public:
    // The model's stores and everything in `inputs` must outlive the window. `fitScreen`: no higher than the
    // screen allows (off: the whole page, for pictures of it). `activator` may be null.
    HomeWindow(QQmlEngine& engine, std::unique_ptr<HomeModel> model, HomePage::Inputs inputs, bool fitScreen = true,
               WindowActivator* activator = nullptr);
    ~HomeWindow() override;

    HomeModel& model() { return *model_; }
    HomePage& page() { return *page_; }

private:
    std::unique_ptr<HomeModel> model_;
    std::unique_ptr<HomePage> page_;
};

} // namespace mendra
