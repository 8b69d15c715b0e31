// Draws the mark into the template images of the resource folder (black on transparent, 18 and 36 pixels):
//   brand-icons resources/Icons
#include "BrandMark.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/Icons"));
    QDir().mkpath(out.path());
    for (const auto& [side, name] : {std::pair{18, "MenuBarTemplate.png"}, std::pair{36, "MenuBarTemplate@2x.png"}}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        mendra::BrandMark::paintMark(painter, QRectF(0, 0, side, side), Qt::black);
        painter.end();
        const QString file = out.filePath(QString::fromLatin1(name));
        if (!image.save(file)) {
            std::fprintf(stderr, "brand-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
