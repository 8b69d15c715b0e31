#include "shell/MenuShortcut.h"

#include "triggers/KeyNames.h"

#include <QHash>

#include <utility>

namespace mendra::MenuShortcut {

QString portable(const HotkeyCombo& combo)
{
    // Virtual key codes of a US layout's keys, by position; the function keys come from KeyNames.
    static const QHash<int, QString> names{
        {0, QStringLiteral("A")},      {11, QStringLiteral("B")},      {8, QStringLiteral("C")},
        {2, QStringLiteral("D")},      {14, QStringLiteral("E")},      {3, QStringLiteral("F")},
        {5, QStringLiteral("G")},      {4, QStringLiteral("H")},       {34, QStringLiteral("I")},
        {38, QStringLiteral("J")},     {40, QStringLiteral("K")},      {37, QStringLiteral("L")},
        {46, QStringLiteral("M")},     {45, QStringLiteral("N")},      {31, QStringLiteral("O")},
        {35, QStringLiteral("P")},     {12, QStringLiteral("Q")},      {15, QStringLiteral("R")},
        {1, QStringLiteral("S")},      {17, QStringLiteral("T")},      {32, QStringLiteral("U")},
        {9, QStringLiteral("V")},      {13, QStringLiteral("W")},      {7, QStringLiteral("X")},
        {16, QStringLiteral("Y")},     {6, QStringLiteral("Z")},       {29, QStringLiteral("0")},
        {18, QStringLiteral("1")},     {19, QStringLiteral("2")},      {20, QStringLiteral("3")},
        {21, QStringLiteral("4")},     {23, QStringLiteral("5")},      {22, QStringLiteral("6")},
        {26, QStringLiteral("7")},     {28, QStringLiteral("8")},      {25, QStringLiteral("9")},
        {27, QStringLiteral("-")},     {24, QStringLiteral("=")},      {33, QStringLiteral("[")},
        {30, QStringLiteral("]")},     {42, QStringLiteral("\\")},     {41, QStringLiteral(";")},
        {39, QStringLiteral("'")},     {43, QStringLiteral(",")},      {47, QStringLiteral(".")},
        {44, QStringLiteral("/")},     {50, QStringLiteral("`")},      {49, QStringLiteral("Space")},
        {36, QStringLiteral("Return")}, {48, QStringLiteral("Tab")},   {51, QStringLiteral("Backspace")},
        {53, QStringLiteral("Esc")},   {117, QStringLiteral("Del")},   {115, QStringLiteral("Home")},
        {119, QStringLiteral("End")},  {116, QStringLiteral("PgUp")},  {121, QStringLiteral("PgDown")},
        {123, QStringLiteral("Left")}, {124, QStringLiteral("Right")}, {125, QStringLiteral("Down")},
        {126, QStringLiteral("Up")},
    };
    static constexpr std::pair<int, QStringView> modifiers[] = {
        {HotkeyCombo::control, u"Ctrl+"}, {HotkeyCombo::option, u"Alt+"}, {HotkeyCombo::shift, u"Shift+"},
        {HotkeyCombo::command, u"Meta+"},
    };
    QString text;
    for (const auto& [bit, name] : modifiers)
        if (combo.carbonModifiers & bit)
            text += name;
    if (const auto it = names.constFind(combo.carbonKeyCode); it != names.constEnd())
        return text + *it;
    return text + KeyNames::display(quint16(combo.carbonKeyCode));
}

} // namespace mendra::MenuShortcut
