/*
 * Keeps one shared context per QML engine as the engine's direct child, so views find it by type
 * and it dies with the engine.
 */
#include "ViewContext.h"

#include "BrandMark.h"
#include "support/MemoryPreferenceStore.h"

#include <QQmlEngine>

namespace mendra {

ViewContext::ViewContext(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink)
    : QObject(&engine), resourceFolder_(std::move(resourceFolder)), sink_(&sink)
{
}

ViewContext& ViewContext::attach(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink)
{
    // An earlier context goes first, so of() can find only the new one; references to the old one
    // end here.
    delete of(&engine);
    return *new ViewContext(engine, std::move(resourceFolder), sink);
}

ViewContext* ViewContext::of(const QQmlEngine* engine)
{
    return engine ? engine->findChild<ViewContext*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const QIcon& ViewContext::brandMark()
{
    // Loaded at the first request, then kept, so a failed load isn't retried or logged again.
    if (!brandMark_)
        brandMark_ = BrandMark::menuBarImage(resourceFolder_, Logger(*sink_, LogCategory::brand));
    return *brandMark_;
}

const PreferenceStore& ViewContext::preferences() const
{
    static const MemoryPreferenceStore none;
    return preferences_ ? *preferences_ : none;
}

} // namespace mendra
