#pragma once
#include "capture/ElectronApps.h"
#include "fix/SelectionReader.h"
#include "support/Logger.h"
#include "support/Result.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

class LiveFocus;
class RunningApplications;
class SelectedTextReader;

// The selection reader of the running application. For the application in front it picks the way in: the
// clipboard route for the applications that take it, else the accessible selection (with a paste as the way
// back when it cannot be set in place), the whole box when only a caret is set, and, as the last resort, the
// desktop's selected-text reader, whose text comes back without a way back. In a terminal it reads nothing and
// sends no key: it cannot tell a selection there. Keeps nothing between reads; GUI thread only.
class LiveSelectionReader final : public SelectionReader {
public:
    // The clipboard-route reader of process `pid`; null when the application does not take that route.
    using PasteRoute = std::function<Result<std::shared_ptr<SelectionReader>, SelectionReadError>(qint32 pid)>;

    // ElectronApps::pasteReader as a route; `alsoPaste` names more applications that take it (tests run a
    // browser as the stand-in Electron application).
    static PasteRoute electronRoute(std::shared_ptr<RunningApplications> apps, ElectronApps::PasteAdapters adapters,
                                    Logger log, QSet<QString> alsoPaste = {});

    // How far apart a selection's ends may lie, in its toolkit's unit, for its text to be read: four units to each
    // character that may be sent, as one character may take several. Judged from the ends before anything of the
    // selection is read, so that a selection of a whole book costs its program no more than a short one; the exact
    // count is made on the text read.
    static constexpr qint64 longestSelectionUnits = 4 * 4000;

    // Bundle-identifier prefixes of code editors whose Copy with nothing selected copies the whole line.
    static const QStringList& lineCopyBundles();

    // `adapters` serve the paste fallback of a selection that cannot be set in place, and the clipboard route
    // unless `pasteRoute` replaces electronRoute.
    LiveSelectionReader(std::shared_ptr<LiveFocus> focus, std::shared_ptr<RunningApplications> apps,
                        std::shared_ptr<SelectedTextReader> selectedText, ElectronApps::PasteAdapters adapters,
                        Logger log, PasteRoute pasteRoute = {});

    QCoro::Task<SelectionRead> readSelection() override;
    QCoro::Task<SelectionRead> readSelection(AppIdentity app) override;

private:
    struct Parts {
        std::shared_ptr<LiveFocus> focus;
        std::shared_ptr<RunningApplications> apps;
        std::shared_ptr<SelectedTextReader> selectedText;
        ElectronApps::PasteAdapters adapters;
        Logger log;
        PasteRoute pasteRoute;
    };
    static QCoro::Task<SelectionRead> read(Parts parts, std::optional<qint32> pid);

    Parts parts_;
};

} // namespace mendra
