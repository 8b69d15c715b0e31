import QtQuick
import Mendra.Ui

// The permission step's help card: what to try when access is still missing, and a button that restarts the
// program.
SheetSurface {
    id: root

    property string title
    property string line
    property string restartTitle
    property bool interactive: true

    signal restart()

    radius: 8
    fill: BrandPalette.sheet
    implicitHeight: column.implicitHeight + 24

    FontMetrics {
        id: small
        font.family: "Geist"
        font.pixelSize: 12
    }

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 6

        Text {
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font.family: "Geist"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: BrandPalette.ink
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: root.line
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: small.lineSpacing + 2
            font: small.font
            color: BrandPalette.inkSoft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        QuietButton {
            objectName: "restartButton"
            text: root.restartTitle
            enabled: root.interactive
            onClicked: root.restart()
        }
    }
}
