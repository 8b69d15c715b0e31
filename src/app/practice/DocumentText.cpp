/*
 * Swaps each paragraph separator for one newline, so the length never changes.
 */
#include "practice/DocumentText.h"

#include <QTextDocument>

namespace mendra {

QString DocumentText::value(const QTextDocument& doc)
{
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace mendra
