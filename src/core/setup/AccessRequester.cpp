/*
 * Decides on each request between the desktop's prompt and the settings pane, using a stored flag.
 * The first request sets the flag, prompts and schedules a check that may open the pane too; later
 * ones open the pane at once.
 */
#include "setup/AccessRequester.h"

#include "fix/Settings.h"
#include "setup/AccessRequest.h"
#include "support/PreferenceStore.h"

#include <QCoreApplication>
#include <QTimer>

namespace mendra {

AccessRequester::AccessRequester(PermissionAPI& api, PreferenceStore& defaults, QString bundlePath,
                                 StillFrontmost stillFrontmost, After after)
    : api_(api), defaults_(defaults), bundlePath_(std::move(bundlePath)), stillFrontmost_(std::move(stillFrontmost)),
      after_(std::move(after))
{
}

AccessRequester::After AccessRequester::eventLoopAfter()
{
    return [](double seconds, std::function<void()> work) {
        QTimer::singleShot(std::chrono::milliseconds(qint64(seconds * 1000)), QCoreApplication::instance(),
                           std::move(work));
    };
}

void AccessRequester::request()
{
    defaults_.setString(MendraSettings::promptedPathKey, bundlePath_);
    if (AccessRequest::plan(defaults_.boolValue(AccessRequest::promptUsedKey)) == AccessRequest::openPane) {
        api_.openPane();
        return;
    }
    defaults_.setBool(AccessRequest::promptUsedKey, true);
    api_.prompt();
    std::weak_ptr<int> alive = alive_;
    after_(paneDelaySeconds, [this, alive] {
        // The order matters: stillFrontmost_ is a member, so it may be called only after the token
        // shows that the requester still exists.
        if (alive.lock() && AccessRequest::openPaneAfterPrompt(stillFrontmost_()))
            api_.openPane();
    });
}

} // namespace mendra
