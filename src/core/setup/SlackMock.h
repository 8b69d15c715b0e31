#pragma once
#include "setup/TrySample.h"

#include <QList>
#include <QString>

// The try-it step's small chat window: a channel header with a chip per offered practice language, one message from
// a colleague, and a composer whose text box is the practice box.
namespace mendra::SlackMock {

QString channel();
QString sender();
QString senderInitial();
QString time();
// The composer's toolbar symbols, left to right.
QStringList toolbar();
inline constexpr double editorHeight = 76;
// What a screen reader calls the composer's text box, the practice box.
QString composerLabel();

struct Chip {
    QString sample; // the sample's raw value
    QString title;
    bool selected = false;
    bool operator==(const Chip&) const = default;
};
// One chip per offered sample, in order; none when only one is offered.
QList<Chip> chips(const QList<TrySample>& samples, TrySample selected);

} // namespace mendra::SlackMock
