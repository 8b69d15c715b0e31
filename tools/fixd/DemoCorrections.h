#pragma once
#include <QString>
#include <QStringList>

namespace mendra::fixd {

// The demo service's whole "fixing": a fixed table of common misspellings, applied word by word.
// A word of `keep` (compared without case) is never changed. The case of the first letter is carried
// over, and a word in capitals stays in capitals.
struct DemoFix {
    QString fixed;
    int edits = 0;
};

DemoFix demoCorrect(const QString& text, const QStringList& keep);

} // namespace mendra::fixd
