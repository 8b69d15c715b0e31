import QtQuick
import Mendra.Ui

// A small upper-case label above a headline or a group.
Item {
    id: root

    property string text
    property color color: BrandPalette.inkSoft

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    baselineOffset: label.baselineOffset

    Text {
        id: label
        text: root.text.toUpperCase()
        font.family: "Geist"
        font.pixelSize: 11
        font.weight: Font.Medium
        font.letterSpacing: 0.88
        color: root.color
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
}
