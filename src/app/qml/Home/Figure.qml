import QtQuick
import Mendra.Ui

// One large figure over its label. `figure` is {value, label, accessibleLabel}: what is read out always carries
// the final number. The number shrinks, down to 60 %, rather than wrap.
Column {
    id: root

    property var figure: ({ value: "", label: "", accessibleLabel: "" })

    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: root.figure.accessibleLabel

    Text {
        width: root.width
        height: 54
        text: root.figure.value
        font.family: "Instrument Serif"
        font.pixelSize: 46
        font.letterSpacing: -0.5
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 28
        verticalAlignment: Text.AlignBottom
        maximumLineCount: 1
        color: BrandPalette.ink
        Accessible.ignored: true
    }
    Text {
        width: root.width
        text: root.figure.label
        font.family: "Geist"
        font.pixelSize: 12
        maximumLineCount: 1
        elide: Text.ElideRight
        color: BrandPalette.inkSoft
        Accessible.ignored: true
    }
}
