#pragma once
#include "capture/CopyFormat.h"

#include <QMap>
#include <QString>

namespace mendra {

// What a copy produced, or what a clipboard route writes: the plain text, the Chromium custom-data pairs
// (empty when there are none or they do not decode) and the shape of the copy.
struct PastePayload {
    QString plain;
    QMap<QString, QString> custom;
    CopyFormat format = CopyFormat::other;

    bool operator==(const PastePayload&) const = default;
};

} // namespace mendra
