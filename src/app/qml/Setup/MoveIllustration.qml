import QtQuick
import Mendra.Ui

// The move step's picture, still: the program's tile, an arrow, and a file manager window whose Applications
// folder waits for it.
Row {
    id: root

    spacing: 24

    Accessible.role: Accessible.Graphic
    Accessible.name: SetupIllustrations.moveLabel

    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        BrandTile {
            anchors.horizontalCenter: parent.horizontalCenter
            size: SetupIllustrations.moveTileSize
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: SetupIllustrations.productName
            font.family: "Geist"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: BrandPalette.ink
        }
    }

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "arrow.right"
        pointSize: 20
        color: BrandPalette.inkSoft
    }

    // A small file manager window showing the home folder.
    SheetSurface {
        id: window
        anchors.verticalCenter: parent.verticalCenter
        radius: 8
        fill: BrandPalette.sheet
        width: folders.implicitWidth + 32
        height: header.height + 1 + folders.implicitHeight + 28

        Item {
            id: header
            width: parent.width
            height: 28

            Text {
                anchors.centerIn: parent
                text: SetupIllustrations.moveWindowTitle
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: BrandPalette.inkSoft
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark"
                pointSize: 9
                color: BrandPalette.inkSoft
            }
        }
        Rectangle {
            y: header.height
            width: parent.width
            height: 1
            color: BrandPalette.line
        }
        Row {
            id: folders
            x: 16
            y: header.height + 1 + 14
            spacing: 12

            Repeater {
                model: SetupIllustrations.moveFolders

                delegate: Column {
                    id: folder

                    required property string modelData
                    required property int index
                    // The last folder is where the program goes.
                    readonly property bool target: folder.index === SetupIllustrations.moveFolders.length - 1

                    anchors.bottom: parent.bottom
                    spacing: 8

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "folder.fill"
                        pointSize: folder.target ? 54 : 36
                        color: folder.target ? BrandPalette.accent : BrandPalette.fieldLine
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: folder.modelData
                        font.family: "Geist"
                        font.pixelSize: folder.target ? 12 : 11
                        font.weight: Font.Medium
                        color: folder.target ? BrandPalette.ink : BrandPalette.inkSoft
                    }
                }
            }
        }
    }
}
