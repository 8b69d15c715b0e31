import QtQuick
import Mendra.Ui

// One line under a setup step's sentence: a symbol, then the text, which wraps and is never cut short.
Item {
    id: root

    property string symbol
    property string text

    implicitHeight: Math.max(label.implicitHeight, icon.height)

    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    SymbolIcon {
        id: icon
        // On the first line's baseline.
        y: label.baselineOffset - height * 0.85
        width: 14
        height: 14
        name: root.symbol
        pointSize: 13
        semibold: true
        color: BrandPalette.ink
    }
    Text {
        id: label
        x: icon.width + 8
        width: root.width - x
        text: root.text
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
        color: BrandPalette.ink
    }
}
