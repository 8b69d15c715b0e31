// Writes a PNG of every registered view state, drawn headless with the program's own renderer and fonts:
//   screens [FOLDER] [--only GROUP/NAME-PREFIX]... [--list] [--resources DIR]
// Each picture goes to FOLDER/<group>/<name>.png, and every group gets an overview, FOLDER/<group>.png, with
// each picture captioned by its name. Run it headless: QT_QPA_PLATFORM=offscreen (scripts/screens does).
#include "ScreenCatalog.h"
#include "drawing/FontRegistry.h"
#include "drawing/Palette.h"
#include "views/UiEnvironment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <map>

// A statically linked QML plugin has to be imported by name, or the engine cannot find the
// module's types.
Q_IMPORT_QML_PLUGIN(Mendra_UiPlugin)

using namespace mendra;

namespace {

// Holding the picture by value is cheap, since QImage copies share their pixels until one is
// changed.
struct Shot {
    QString name;
    QImage image;
};

// The pictures of one group side by side in rows no wider than about 1400 pixels, each with its name below.
QImage overview(const std::vector<Shot>& shots)
{
    constexpr int gap = 16;
    constexpr int caption = 18;
    constexpr int maxWidth = 1400;
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(11);

    struct Placed {
        const Shot* shot;
        QPoint at;
    };
    // Places every picture first and paints afterwards, because the size of the sheet is known
    // only once the last one has its place. The entries point into `shots`, which must stay
    // unchanged meanwhile.
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const Shot& shot : shots) {
        const QSize s = shot.image.size();
        // Pictures 400 wide land at x = 16, 432 and 848; the fourth would start at 1264 and need
        // 1680, so it opens a new row. The test x > gap lets a picture wider than the limit stay
        // first in its row instead of leaving an empty row above it.
        if (x > gap && x + s.width() + gap > maxWidth) {
            x = gap;
            y += rowHeight + caption + gap;
            rowHeight = 0;
        }
        placed.push_back({&shot, QPoint(x, y)});
        // A narrow picture still takes 120 pixels, to leave room for its name: one 50 wide moves x
        // on by 136. The wrap test uses the real width, so a row may end slightly past maxWidth.
        x += std::max(s.width(), 120) + gap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, s.height());
    }
    // Adds the last row, as the loop counts a row's height only when the next one begins. `shots`
    // must not be empty, or the width would be 0 and the image null; main() makes a group only
    // when it has a picture for it.
    QImage sheet(width, y + rowHeight + caption + gap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Palette::paper());
    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(Palette::inkSoft());
    for (const Placed& p : placed) {
        painter.drawImage(p.at, p.shot->image);
        painter.drawText(QRect(p.at.x(), p.at.y() + p.shot->image.height() + 2, 400, caption),
                         Qt::AlignLeft | Qt::AlignTop, p.shot->name);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before anything that could open a window, since Qt Quick settles on its graphics
    // backend with the first one.
    UiEnvironment::useSoftwareRenderer();
    QGuiApplication app(argc, argv);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Draws every registered view state into a PNG."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go (default: screens)."));
    args.addOption({QStringLiteral("only"), QStringLiteral("Only screens whose group/name starts so (repeatable)."),
                    QStringLiteral("prefix")});
    args.addOption({QStringLiteral("list"), QStringLiteral("List the screens and draw nothing.")});
    args.addOption({QStringLiteral("resources"), QStringLiteral("The application's resource folder."),
                    QStringLiteral("dir"), QStringLiteral(MENDRA_RESOURCES_DIR)});
    // Ends the program by itself on --help or an unknown option.
    args.process(app);

    const QStringList only = args.values(QStringLiteral("only"));
    const auto wanted = [&](const screens::Screen& s) {
        if (only.isEmpty())
            return true;
        // A plain text prefix of the path, so settings/window-pc takes window-pc-ansi,
        // window-pc-iso and window-pc-iso-german-layout.
        for (const QString& prefix : only)
            if (s.path().startsWith(prefix))
                return true;
        return false;
    };
    const screens::Catalog catalog = screens::Catalog::everything();
    // Listing returns before the fonts and the engine are set up, so it needs no resource folder.
    if (args.isSet(QStringLiteral("list"))) {
        for (const screens::Screen& s : catalog.screens())
            if (wanted(s))
                std::printf("%s\n", qPrintable(s.path()));
        return 0;
    }

    // The engine is declared last and so destroyed first, while the fonts and the sink it was
    // prepared with still exist.
    StderrLogSink sink;
    FontRegistry fonts(sink);
    QQmlEngine engine;
    UiEnvironment::prepare(engine, args.value(QStringLiteral("resources")), fonts, sink);

    const QString folder = args.positionalArguments().value(0, QStringLiteral("screens"));
    std::map<QString, std::vector<Shot>> groups;
    int failed = 0;
    for (const screens::Screen& s : catalog.screens()) {
        if (!wanted(s))
            continue;
        const ViewSnapshot::Snapshot snapshot = s.render(engine);
        const QString file = QDir(folder).filePath(s.path() + QStringLiteral(".png"));
        // Load errors fail a picture even when an image was drawn. It is then neither saved nor
        // put in the overview, and the run goes on with the next one.
        if (!snapshot.errors.isEmpty() || snapshot.image.isNull()) {
            std::fprintf(stderr, "screens: %s: %s\n", qPrintable(s.path()), qPrintable(snapshot.errors));
            ++failed;
            continue;
        }
        // QImage::save() does not create folders. This also creates FOLDER itself, where the
        // overviews go later.
        QDir().mkpath(QFileInfo(file).path());
        if (!snapshot.image.save(file)) {
            std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
            ++failed;
            continue;
        }
        std::printf("%s\t%s\n", qPrintable(file), qPrintable(snapshot.label));
        // Reached only by pictures that were saved, so the overview shows no others.
        groups[s.group].push_back({s.name, snapshot.image});
    }
    // With --only, an overview holds just the pictures of this run and replaces the one from an
    // earlier run.
    for (const auto& [group, shots] : groups) {
        const QString file = QDir(folder).filePath(group + QStringLiteral(".png"));
        if (!overview(shots).save(file)) {
            std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
            ++failed;
        }
    }
    std::printf("screens: %zu groups, %d failed\n", groups.size(), failed);
    // One failed picture or overview is enough for exit status 1, so a calling script can tell.
    return failed == 0 ? 0 : 1;
}
