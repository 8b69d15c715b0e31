/*
 * Writes text or an image to the X11 clipboard and reads its text back, each write being one take
 * that replaces what was held. Images are offered as PNG with the caller's bytes and, when a
 * conversion succeeds, as TIFF in the same take.
 */
#include "clipboard/GeneralPasteboardWriter.h"

#include "clipboard/ClipboardTargets.h"
#include "clipboard/X11Clipboard.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace mendra {

namespace {

// The TIFF form of a PNG image, when the image decodes and a TIFF writer is installed.
std::optional<QByteArray> tiffOf(const QByteArray& png)
{
    // Checked first, so the PNG is not decoded when no TIFF could be written.
    if (!QImageWriter::supportedImageFormats().contains("tiff"))
        return std::nullopt;
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull())
        return std::nullopt;
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "TIFF"))
        return std::nullopt;
    return tiff;
}

} // namespace

std::optional<QString> GeneralPasteboardWriter::currentString()
{
    // readPlain() needs the owner's target list, so a list that cannot be had means no string.
    const auto targets = clipboard_.targets();
    return targets ? ClipboardTargets::readPlain(clipboard_, *targets) : std::nullopt;
}

void GeneralPasteboardWriter::clear()
{
    clipboard_.clear();
}

bool GeneralPasteboardWriter::write(const QString& text)
{
    return clipboard_.own(ClipboardTargets::plainOffers(text));
}

void GeneralPasteboardWriter::restoreString(const QString& text)
{
    // Taking the selection replaces everything it held.
    clipboard_.own(ClipboardTargets::plainOffers(text));
}

bool GeneralPasteboardWriter::writeImage(const QByteArray& png)
{
    SelectionServer::Offers offers{{ClipboardTargets::png, png}};
    // A failed conversion leaves the PNG alone on offer and does not fail the write.
    if (const auto tiff = tiffOf(png))
        offers.insert(ClipboardTargets::tiff, *tiff);
    return clipboard_.own(offers);
}

PasteboardSnapshot GeneralPasteboardWriter::snapshot()
{
    return clipboard_.snapshotHere();
}

bool GeneralPasteboardWriter::restore(const PasteboardSnapshot& snapshot)
{
    return clipboard_.restore(snapshot);
}

} // namespace mendra
