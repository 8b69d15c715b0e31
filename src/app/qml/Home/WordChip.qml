import QtQuick
import Mendra.Ui

// One of the user's words as a removable chip; a learned word carries an accent dot.
Item {
    id: root

    required property string word
    property bool learned: false
    property string tooltip
    property string removeLabel

    signal remove()

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8

    RoundedShape {
        anchors.fill: parent
        radius: -1
        color: BrandPalette.paper
        lineColor: BrandPalette.line
        lineWidth: 1
    }

    Row {
        id: row
        x: 9
        y: 4
        spacing: 4

        Rectangle {
            visible: root.learned
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: BrandPalette.accent
            Accessible.ignored: true
        }
        ReadableText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.word
            maximumLineCount: 1
            font.family: "Geist"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: BrandPalette.ink
        }
        SymbolButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            name: root.removeLabel
            pointSize: 8
            semibold: true
            color: BrandPalette.inkSoft
            onClicked: root.remove()
        }
    }

    Tooltip {
        text: root.tooltip
    }
}
