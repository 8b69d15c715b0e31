/*
 * Adds still pictures of the word animations to the catalog group "fix-animation". Each series
 * repeats one QML type with the same words and steps only its progress, so neighbouring pictures
 * show one animation at successive moments. The word helper gives them all the same font and size.
 */
#include "ScreenCatalog.h"

namespace mendra::screens {

namespace {

// The bindings are pasted in as QML source, so quotes inside them must already be in place.
QString word(const QString& type, const QString& bindings)
{
    return type + " { font.family: \"Geist\"; font.pixelSize: 22; " + bindings + " }";
}

} // namespace

void addFixAnimation(Catalog& c)
{
    const QString g = QStringLiteral("fix-animation");
    c.addQml(g, "fixed-word", word("FixedWord", "text: \"receive\""));
    // The steps are text, not numbers, so name and binding agree exactly: "0.5" gives
    // struck-word-0.5 with progress: 0.5.
    for (const char* p : {"0", "0.5", "1"})
        c.addQml(g, QStringLiteral("struck-word-%1").arg(p),
                 word("StruckWord", QStringLiteral("text: \"recieve\"; progress: %1").arg(p)));

    // Two swapped letters: the removal starts at once, the addition a third in; all settle by 0.85.
    for (const char* p : {"0", "0.17", "0.34", "0.5", "0.68", "0.85", "0.999", "1"})
        c.addQml(g, QStringLiteral("resolve-teh-the-%1").arg(p),
                 word("FixResolve", QStringLiteral("from: \"teh\"; to: \"the\"; progress: %1").arg(p)));
    for (const char* p : {"0", "0.3", "0.6", "1"})
        c.addQml(g, QStringLiteral("resolve-recieve-receive-%1").arg(p),
                 word("FixResolve", QStringLiteral("from: \"recieve\"; to: \"receive\"; progress: %1").arg(p)));
    // Both words are equal here, which covers a resolve with nothing to change.
    for (const char* p : {"0", "0.6", "1"})
        c.addQml(g, QStringLiteral("resolve-same-word-%1").arg(p),
                 word("FixResolve", QStringLiteral("from: \"fine\"; to: \"fine\"; progress: %1").arg(p)));
    // Too different to animate letter by letter: the whole words cross-fade.
    for (const char* p : {"0", "0.3", "0.6", "1"})
        c.addQml(g, QStringLiteral("resolve-cross-fade-%1").arg(p),
                 word("FixResolve", QStringLiteral("from: \"alot\"; to: \"many\"; progress: %1").arg(p)));
}

} // namespace mendra::screens
