import QtQuick
import Mendra.Ui

// The settled fixed word: the fix colour, underlined. Set `font` from its surroundings.
FixText {
    underline: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
