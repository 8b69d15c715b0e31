// Draws the mark into the images of the resource folder:
//   brand-icons resources/Icons
// the menu bar's template images (black on transparent, 18 and 36 pixels), and the program's icon for the
// desktop's icon theme (the application tile, hicolor/<size>x<size>/apps/mendra.png in the sizes the hicolor
// theme lists for applications).
#include "drawing/BrandMark.h"

#include "install/DesktopEntry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

bool save(const QImage& image, const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    if (!image.save(file)) {
        std::fprintf(stderr, "brand-icons: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

QImage drawn(int side, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/Icons"));
    QDir().mkpath(out.path());
    for (const auto& [side, name] : {std::pair{18, "MenuBarTemplate.png"}, std::pair{36, "MenuBarTemplate@2x.png"}}) {
        const QImage image = drawn(side, [](QPainter& painter, const QRectF& box) {
            mendra::BrandMark::paintMark(painter, box, Qt::black);
        });
        if (!save(image, out.filePath(QString::fromLatin1(name))))
            return 1;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage image = drawn(side, [](QPainter& painter, const QRectF& box) {
            mendra::BrandMark::paintTile(painter, box);
        });
        const QString file = out.filePath(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(side).arg(mendra::DesktopEntry::iconName));
        if (!save(image, file))
            return 1;
    }
    return 0;
}
