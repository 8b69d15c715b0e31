// Writes PNGs of the pill in every state with its animations pinned, for reviews and docs:
//   pill-render [--out DIR] [--resources DIR] [--settle P]... [--state NAME]... [--sheet FILE]
// --sheet also writes every image stacked on the paper colour, as the pill looks over a window.
// Run it headless: QT_QPA_PLATFORM=offscreen pill-render --out docs/pill
#include "drawing/FontRegistry.h"
#include "drawing/Palette.h"
#include "pill/PillSnapshot.h"
#include "shell/BrandTokens.h"
#include "views/UiEnvironment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

// Pulls in the statically linked QML module; without it the engine cannot find the module's types
// at run time.
Q_IMPORT_QML_PLUGIN(Mendra_UiPlugin)

using namespace mendra;

int main(int argc, char** argv)
{
    UiEnvironment::useSoftwareRenderer();
    QGuiApplication app(argc, argv);

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNGs."), QStringLiteral("dir"),
                    QStringLiteral("pill-renders")});
    args.addOption({QStringLiteral("resources"), QStringLiteral("The application's resource folder."),
                    QStringLiteral("dir"), QStringLiteral(MENDRA_RESOURCES_DIR)});
    args.addOption({QStringLiteral("settle"), QStringLiteral("Pinned progress, 0 to 1 (repeatable)."),
                    QStringLiteral("p")});
    args.addOption({QStringLiteral("state"), QStringLiteral("Only this state (repeatable)."), QStringLiteral("name")});
    args.addOption({QStringLiteral("sheet"), QStringLiteral("Also write all images on one sheet."),
                    QStringLiteral("file")});
    args.process(app);

    StderrLogSink sink;
    FontRegistry fonts(sink);
    QQmlEngine engine;
    UiEnvironment::prepare(engine, args.value(QStringLiteral("resources")), fonts, sink);

    QList<double> settles;
    // Text that is not a number reads as 0, so it pins the very start of the progress instead of
    // stopping the run.
    for (const QString& s : args.values(QStringLiteral("settle")))
        settles << s.toDouble();
    // Without --settle each state is drawn once, at the end of its progress.
    if (settles.isEmpty())
        settles = {1.0};
    const QStringList only = args.values(QStringLiteral("state"));
    const QDir out(args.value(QStringLiteral("out")));
    // Creates missing parent folders too and accepts a folder that already exists. The result is
    // not looked at here; a folder that cannot be made shows up when the first image is saved.
    QDir().mkpath(out.path());

    QList<QImage> images;
    int written = 0;
    // The sample order decides the order of the files and of the sheet, not the order of the
    // --state options. A name that matches no sample is passed over silently, and the run can end
    // with 0 images and exit status 0.
    for (const auto& [name, state] : PillSnapshot::sampleStates()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        for (double settle : settles) {
            const auto snapshot = PillSnapshot::render(engine, state, {settle, 0.3, false});
            // The first picture with errors ends the run with status 1. Files written before it
            // stay on disk, but no sheet is made.
            if (!snapshot.errors.isEmpty()) {
                std::fprintf(stderr, "pill-render: %s\n", qPrintable(snapshot.errors));
                return 1;
            }
            // The progress joins the name only when there are several, or the pictures of one
            // state would overwrite each other. With --settle 0.5 --settle 1, a state NAME gives
            // NAME-0.5.png and NAME-1.png; with one value it is just NAME.png.
            const QString file = settles.size() > 1
                                     ? out.filePath(name + QStringLiteral("-") + QString::number(settle) + ".png")
                                     : out.filePath(name + QStringLiteral(".png"));
            if (!snapshot.image.save(file)) {
                std::fprintf(stderr, "pill-render: cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\t%s\n", qPrintable(file), qPrintable(snapshot.label));
            images << snapshot.image;
            ++written;
        }
    }
    // The list is empty when --state matched nothing, and front() needs at least one image.
    if (args.isSet(QStringLiteral("sheet")) && !images.isEmpty()) {
        const QImage& first = images.front();
        // Each image gets a cell of the first one's size, so the layout counts on equal sizes.
        // Three images 100 pixels high make a sheet of 300, drawn at 0, 100 and 200.
        QImage sheet(first.width(), first.height() * int(images.size()), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the fill has to come before the painting.
        sheet.fill(brandColor(BrandColor::paper));
        QPainter painter(&sheet);
        for (int i = 0; i < images.size(); ++i)
            painter.drawImage(0, i * first.height(), images[i]);
        painter.end();
        if (!sheet.save(args.value(QStringLiteral("sheet")))) {
            std::fprintf(stderr, "pill-render: cannot write the sheet\n");
            return 1;
        }
    }
    std::printf("pill-render: %d images\n", written);
    return 0;
}
