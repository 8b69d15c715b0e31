/*
 * Builds and shows the Home window, and finds its try-it box when a fix should go there. show()
 * replaces the window with one over a new model, then keeps the page's keyboard in step while that
 * window lives. practiceTarget() and frontIfVisible() work on the window show() left behind and
 * report nothing or false before the first showing. Stats, defaults and engine are dereferenced in
 * show(), so they must be set.
 */
#include "home/HomeController.h"

#include "practice/PracticeAdapters.h"
#include "practice/PracticeTextView.h"

#include "words/CorrectionTally.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"

#include <QQuickItem>

namespace mendra {

HomeController::HomeController(Services services, Logger log) : services_(std::move(services)), log_(log) {}

HomeController::~HomeController() = default;

void HomeController::show()
{
    // Destroys the old window with its page and model before their replacements are built, so two
    // never exist together.
    window_.reset();
    const FixStats& stats = *services_.stats;
    auto model = std::make_unique<HomeModel>(stats, CorrectionTally(*services_.defaults),
                                             DictionaryStore(*services_.defaults));
    if (services_.shortcuts)
        model->setShortcut(services_.shortcuts->shortcut(ShortcutRegistry::Name::fixSelection));

    // Without a keyboard callback the page gets a default layout and kind, and no later updates.
    const ViewContext::Keyboard keyboard = services_.keyboard ? services_.keyboard() : ViewContext::Keyboard{};
    HomePage::Inputs inputs;
    inputs.defaults = services_.defaults;
    inputs.shortcuts = services_.shortcuts;
    inputs.clipboard = services_.clipboard;
    inputs.layout = keyboard.layout;
    inputs.keyboard = keyboard.kind;
    inputs.calendar = stats.calendar();
    inputs.reduceMotion = services_.motion && services_.motion->reduceMotion();
    window_ = std::make_unique<HomeWindow>(*services_.engine, std::move(model), inputs, true, services_.activator);
    // Another layout while Home is open: the card's sentence names the keys anew (its caps follow by themselves).
    if (const ViewContext* views = ViewContext::of(services_.engine); views && services_.keyboard) {
        HomePage* page = &window_->page();
        // The page is the connection's context, so Qt drops the connection when the page is
        // destroyed and the captured pointer is not used afterwards. The callback is copied, so
        // the lambda does not need the controller.
        QObject::connect(views, &ViewContext::keyboardChanged, page, [page, measure = services_.keyboard] {
            const ViewContext::Keyboard now = measure();
            page->tryIt().setKeyboard(now.layout, now.kind);
        });
    }
    if (const QString errors = window_->loadErrors(); !errors.isEmpty())
        log_.error(QStringLiteral("home: the page did not load: ") + errors);
    window_->bringForward();
}

bool HomeController::frontIfVisible()
{
    if (!window_ || !window_->isVisible())
        return false;
    window_->bringForward();
    return true;
}

std::optional<ShellWindows::PracticeBox> HomeController::practiceTarget()
{
    if (!window_ || !window_->isVisible() || !window_->isActive() || !services_.system)
        return std::nullopt;
    auto* textView = qobject_cast<QQuickItem*>(window_->model().tryTextView());
    // The model may name a text view that sits in another window or lacks focus; neither counts as
    // a target.
    if (!textView || textView->window() != window_.get() || !PracticeTextView(textView).isFirstResponder())
        return std::nullopt;
    return PracticeAdapters::make(textView, *services_.system, services_.bundleID, false);
}

} // namespace mendra
