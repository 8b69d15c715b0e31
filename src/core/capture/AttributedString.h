#pragma once
#include "fix/TextSpan.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace mendra {

// A box's text with the attributes of its runs, in the vocabulary the capture rules judge: "AXFont" (a map
// holding "AXFontName", "AXFontFamily", "AXFontSize"), "AXUnderline", "AXStrikethrough", "AXSuperscript" (numbers,
// 0 for none), "AXBackgroundColor", "AXForegroundColor", "AXLink", "AXAttachment", "AXList...", "AXTable...",
// and the marks of spell and grammar checkers ("AXMisspelled", ...). Every box adapter maps its toolkit's
// attributes onto these keys. Embedded objects stand in the text as U+FFFC.
struct AttributedString {
    struct Run {
        TextSpan span; // UTF-16 code units of `text`
        QVariantMap attributes;
        bool operator==(const Run&) const = default;
    };

    QString text;
    // In order and not overlapping; stretches of the text that no run covers carry no attributes.
    QList<Run> runs;

    qint64 length() const { return text.size(); }
    // The runs over the whole text, gaps included as runs without attributes; an empty text has none.
    QList<Run> runsOverWholeText() const;

    bool operator==(const AttributedString&) const = default;
};

} // namespace mendra
