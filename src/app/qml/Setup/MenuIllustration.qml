import QtQuick
import Mendra.Ui

// Where the program lives once set up: a strip of the desktop's top panel with its tray icon, and its menu open
// under it. Still; read out as one sentence.
Column {
    id: root

    spacing: 8

    Accessible.role: Accessible.Graphic
    Accessible.name: SetupIllustrations.menuLabel

    // The panel strip, on the trailing side.
    Row {
        anchors.right: parent.right
        spacing: 12

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "wifi"
            pointSize: 12
            color: BrandPalette.ink
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "battery.75"
            pointSize: 12
            color: BrandPalette.ink
        }
        Rectangle {
            objectName: "trayIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 4
            color: BrandPalette.selection
            antialiasing: true

            BrandGlyph {
                anchors.centerIn: parent
                width: 16
                height: 16
                size: 16
                color: BrandPalette.ink
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: SetupIllustrations.menuClock
            font.family: "Geist"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: BrandPalette.ink
        }
    }

    SheetSurface {
        anchors.right: parent.right
        radius: 8
        fill: BrandPalette.sheet
        width: SetupIllustrations.menuWidth
        height: rows.implicitHeight + 8

        Column {
            id: rows
            y: 4
            width: parent.width

            Repeater {
                model: SetupIllustrations.menuRows

                delegate: Item {
                    id: entry

                    required property string modelData
                    readonly property bool divider: entry.modelData === ""

                    width: rows.width
                    height: entry.divider ? 9 : title.implicitHeight + 10

                    Rectangle {
                        visible: entry.divider
                        y: 4
                        width: parent.width
                        height: 1
                        color: BrandPalette.line
                    }
                    Text {
                        id: title
                        visible: !entry.divider
                        x: 12
                        y: 5
                        text: entry.modelData
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: BrandPalette.ink
                    }
                }
            }
        }
    }
}
