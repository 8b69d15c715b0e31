import QtQuick

// A plain text that a screen reader reads: this toolkit's bridge passes a text over unless it says what it is.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
