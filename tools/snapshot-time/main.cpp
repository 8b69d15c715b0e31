// How long a snapshot of the clipboard takes while another program holds a large picture on it: the program
// starts a copy of itself that puts a picture on the clipboard through Qt (which offers it in every format
// its image writers know, each encoded on request), then takes snapshots of it, each ended by the
// snapshot's own bounds, and prints the time each took, its size and whether it came whole.
//
//   mendra-snapshot-time [--size WxH] [--kind noise|screen] [--runs N] [--silence MS] [--total MS]
//
// Runs in an X session (scripts/bench-snapshot starts one).
#include "clipboard/X11Clipboard.h"

#include <QClipboard>
#include <QCommandLineParser>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

// Noise does not compress: the worst case for every format. A screen compresses: large flat areas and text.
QImage picture(QSize size, const QString& kind)
{
    QImage image(size, QImage::Format_RGB32);
    if (kind == QLatin1String("noise")) {
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random.generate() | 0xff000000U;
        }
        return image;
    }
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&image);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        painter.fillRect(QRect(random.bounded(size.width()), random.bounded(size.height()), random.bounded(600),
                               random.bounded(300)),
                         QColor::fromRgb(random.generate()));
        painter.drawText(QPoint(random.bounded(size.width()), random.bounded(size.height())),
                         QStringLiteral("Some words on the screen, as windows show them %1").arg(i));
    }
    return image;
}

int own(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 3;
    std::puts("owned");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("picture size"), QStringLiteral("WxH"),
                                        QStringLiteral("3840x2160"));
    const QCommandLineOption kindOption(QStringLiteral("kind"), QStringLiteral("noise or screen"),
                                        QStringLiteral("kind"), QStringLiteral("screen"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("snapshots taken"),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption silenceOption(QStringLiteral("silence"),
                                           QStringLiteral("how long the owner may give nothing (ms)"),
                                           QStringLiteral("ms"), QString::number(mendra::X11Clipboard::Limits().silenceMs));
    const QCommandLineOption totalOption(QStringLiteral("total"), QStringLiteral("everything a snapshot may take (ms)"),
                                         QStringLiteral("ms"),
                                         QString::number(mendra::X11Clipboard::Limits().snapshotTotalMs));
    const QCommandLineOption ownOption(QStringLiteral("own"), QStringLiteral("hold the picture (the copy)"));
    parser.addOptions({sizeOption, kindOption, runsOption, silenceOption, totalOption, ownOption});
    parser.process(app);
    const QStringList wh = parser.value(sizeOption).split(QLatin1Char('x'));
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    const QString kind = parser.value(kindOption);
    if (parser.isSet(ownOption))
        return own(picture(size, kind));

    QProcess owner;
    owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--own"), QStringLiteral("--size"), parser.value(sizeOption), QStringLiteral("--kind"),
                 kind});
    if (!owner.waitForReadyRead(30000) || owner.readLine().trimmed() != "owned") {
        std::fprintf(stderr, "the picture's owner did not come up\n");
        return 2;
    }
    mendra::X11Clipboard::Limits limits;
    limits.silenceMs = parser.value(silenceOption).toInt();
    limits.snapshotTotalMs = parser.value(totalOption).toInt();
    auto clipboard = mendra::X11Clipboard::open(limits);
    if (!clipboard)
        return 2;
    std::printf("picture %dx%d (%s), formats offered: %lld\n", size.width(), size.height(), qPrintable(kind),
                qlonglong(clipboard->targets().value_or(QStringList()).size()));
    const int runs = parser.value(runsOption).toInt();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const mendra::PasteboardSnapshot snapshot = QCoro::waitFor(clipboard->snapshot());
        const qint64 ms = clock.elapsed();
        qint64 bytes = 0;
        for (const auto& item : snapshot.items)
            for (const QByteArray& data : item)
                bytes += data.size();
        std::printf("snapshot %d: %lld ms, %lld targets, %.1f MiB, %s\n", run + 1, qlonglong(ms),
                    qlonglong(snapshot.items.value(0).size()), double(bytes) / (1024 * 1024),
                    snapshot.complete ? "whole" : "incomplete");
        if (!snapshot.complete) {
            QStringList missing = clipboard->targets().value_or(QStringList());
            for (const QString& target : snapshot.items.value(0).keys())
                missing.removeAll(target);
            std::printf("  not given: %s\n", qPrintable(missing.join(QLatin1Char(' '))));
        }
        std::fflush(stdout);
    }
    owner.kill();
    owner.waitForFinished();
    return 0;
}
