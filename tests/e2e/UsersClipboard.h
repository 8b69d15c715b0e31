#pragma once
#include "e2e/ClipboardReader.h"

#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace mendra::e2e {

// The user's clipboard as another application holds it: text, HTML, an image, a file list and two types of its
// own, each with bytes that only come back whole; and what every client of the session is given for it: each
// target in the owner's order, with its type, format and bytes.
class UsersClipboard {
public:
    // A PNG of one pixel.
    static QByteArray image()
    {
        return QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGOQqzixBQAEKQITKygeZAAAAABJRU5ErkJggg==");
    }


    // Another application takes the clipboard with the six types; false when it did not come up.
    bool own()
    {
        const auto file = [this](const QString& name, const QByteArray& bytes) {
            return rig::writeFile(files_, name, bytes);
        };
        owner_ = rig::ClipboardOwner::start({
            {QStringLiteral("text/plain"), file(QStringLiteral("user.txt"), "the user's own text \xc3\xa9")},
            {QStringLiteral("text/html"), file(QStringLiteral("user.html"), "<p>the user's <b>own</b> text</p>")},
            {QStringLiteral("image/png"), file(QStringLiteral("user.png"), image())},
            {QStringLiteral("text/uri-list"), file(QStringLiteral("user.uris"), "file:///home/USER/notes.txt\r\n")},
            {QStringLiteral("application/x-user-cells"), file(QStringLiteral("user.cells"), QByteArray("\0\1\2\xff", 4))},
            {QStringLiteral("x-special/gnome-copied-files"),
             file(QStringLiteral("user.files"), "copy\nfile:///home/USER/notes.txt")},
        });
        if (!owner_ || !rig::waitUntil([] { return rig::xclipRead(QStringLiteral("image/png")) == image(); }))
            return false;
        held_ = asOthersSeeIt();
        const auto cells = givenFor(held_, QStringLiteral("application/x-user-cells"));
        return cells && cells->data == QByteArray("\0\1\2\xff", 4);
    }

    // Every target of the clipboard with what its owner gives another client for it.
    ClipboardAsGiven asOthersSeeIt() { return ClipboardReader().clipboard(); }

    // What others saw when it was taken.
    const ClipboardAsGiven& held() const { return held_; }

    // The other application ends; what it put on the clipboard stays only where someone took it over.
    void end() { owner_.reset(); }

private:
    QTemporaryDir files_;
    std::unique_ptr<rig::ClipboardOwner> owner_;
    ClipboardAsGiven held_;
};

} // namespace mendra::e2e
