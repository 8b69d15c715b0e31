/*
 * Names keys in two ways. display() goes by what the layout types and falls back to a stored name
 * or the bare code, while capName() goes by the key's place on a US board and falls back to
 * display(). Both lookup tables are function-local statics, built on first use and only read
 * afterwards.
 */
#include "triggers/KeyNames.h"

#include <QChar>

namespace mendra::KeyNames {

// The reference stays valid until the program's statics are destroyed, so callers may keep it.
const QHash<quint16, QString>& functionKeys()
{
    static const QHash<quint16, QString> keys{
        {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},  {99, QStringLiteral("F3")},
        {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},   {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},  {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")}, {111, QStringLiteral("F12")},
        {105, QStringLiteral("F13")}, {107, QStringLiteral("F14")}, {113, QStringLiteral("F15")},
        {106, QStringLiteral("F16")}, {64, QStringLiteral("F17")},  {79, QStringLiteral("F18")},
        {80, QStringLiteral("F19")},  {90, QStringLiteral("F20")},
    };
    return keys;
}

bool isControlScalar(char32_t scalar)
{
    const auto category = QChar::category(scalar);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString display(quint16 code, const std::optional<QString>& translated, const std::optional<QString>& stored)
{
    // Function keys win over both texts: code 122 is "F1" whatever the layout or the stored name
    // says.
    const auto& fkeys = functionKeys();
    if (const auto it = fkeys.constFind(code); it != fkeys.constEnd())
        return it.value();
    if (translated) {
        // Trimming turns a key that types only a space into empty text, which then counts as not
        // printable and falls through.
        const QString text = translated->trimmed();
        bool printable = !text.isEmpty();
        // toUcs4() joins surrogate pairs, so a character beyond 16 bits is judged as a whole. A
        // single control or format character rejects the entire text.
        for (const char32_t scalar : text.toUcs4())
            printable = printable && !isControlScalar(scalar);
        if (printable)
            return text;
    }
    // The stored name is returned as it stands, neither trimmed nor tested for control characters.
    if (stored && !stored->isEmpty())
        return *stored;
    return QStringLiteral("key %1").arg(code);
}

QString capName(quint16 code, bool appleBoard)
{
    // Virtual key codes are places on a US board; the letters, digits and marks printed there.
    static const QHash<quint16, QString> caps = [] {
        const std::pair<quint16, const char16_t*> places[] = {
            {0, u"A"},   {1, u"S"},   {2, u"D"},   {3, u"F"},   {4, u"H"},   {5, u"G"},   {6, u"Z"},
            {7, u"X"},   {8, u"C"},   {9, u"V"},   {10, u"\u00A7"}, {11, u"B"}, {12, u"Q"}, {13, u"W"},
            {14, u"E"},  {15, u"R"},  {16, u"Y"},  {17, u"T"},  {18, u"1"},  {19, u"2"},  {20, u"3"},
            {21, u"4"},  {22, u"6"},  {23, u"5"},  {24, u"="},  {25, u"9"},  {26, u"7"},  {27, u"-"},
            {28, u"8"},  {29, u"0"},  {30, u"]"},  {31, u"O"},  {32, u"U"},  {33, u"["},  {34, u"I"},
            {35, u"P"},  {36, u"Return"}, {37, u"L"}, {38, u"J"}, {39, u"'"}, {40, u"K"}, {41, u";"},
            {42, u"\\"}, {43, u","}, {44, u"/"}, {45, u"N"}, {46, u"M"}, {47, u"."}, {48, u"Tab"},
            {49, u"Space"}, {50, u"`"}, {51, u"Backspace"}, {53, u"Esc"}, {65, u"Keypad ."},
            {67, u"Keypad *"}, {69, u"Keypad +"}, {71, u"NumLock"}, {75, u"Keypad /"}, {76, u"Enter"},
            {78, u"Keypad -"}, {81, u"Keypad ="}, {82, u"Keypad 0"}, {83, u"Keypad 1"}, {84, u"Keypad 2"},
            {85, u"Keypad 3"}, {86, u"Keypad 4"}, {87, u"Keypad 5"}, {88, u"Keypad 6"}, {89, u"Keypad 7"},
            {91, u"Keypad 8"}, {92, u"Keypad 9"}, {114, u"Ins"}, {115, u"Home"}, {116, u"PgUp"},
            {117, u"Del"}, {119, u"End"}, {121, u"PgDown"}, {123, u"Left"}, {124, u"Right"},
            {125, u"Down"}, {126, u"Up"},
        };
        QHash<quint16, QString> table;
        for (const auto& [place, name] : places)
            table.insert(place, QString::fromUtf16(name));
        return table;
    }();
    // Codes 105 and 113 are not in caps, so without this test, as on an Apple board, they would
    // reach display() and come out as "F13" and "F15".
    if (!appleBoard) {
        if (code == 105)
            return QStringLiteral("Print");
        if (code == 113)
            return QStringLiteral("Pause");
    }
    if (const auto it = caps.constFind(code); it != caps.constEnd())
        return it.value();
    // The other function keys are named here too: code 96 becomes "F5", and a code in neither
    // table, such as 52, becomes "key 52".
    return display(code);
}

} // namespace mendra::KeyNames
