#pragma once
#include "capture/CopyFormat.h"
#include "capture/HTMLFormatting.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace mendra {

// What a copy produced, or what a clipboard route writes: the plain text, the Chromium custom-data pairs
// (empty when there are none or they do not decode), the shape of the copy and the HTML it carried (empty
// when it carried none; never written).
struct PastePayload {
    QString plain;
    QMap<QString, QString> custom;
    CopyFormat format = CopyFormat::other;
    QByteArray html;
    // The copy listed HTML that did not come (refused, or too slow): what it held cannot be told.
    bool htmlUnread = false;

    // The copy holds formatting that a paste of its plain text would lose; HTML that was not read may.
    bool carriesFormatting() const { return htmlUnread || HTMLFormatting::carriesFormatting(html); }

    bool operator==(const PastePayload&) const = default;
};

} // namespace mendra
