import QtQuick
import Mendra.Ui

// Where the program is found on a desktop without a system tray: the applications menu open at its category,
// the program's entry marked. Still; read out as one sentence.
SheetSurface {
    id: root

    readonly property var menu: SetupIllustrations.appsMenu

    radius: 8
    fill: BrandPalette.sheet
    width: root.menu.width
    height: column.implicitHeight
    implicitWidth: root.menu.width
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.Graphic
    Accessible.name: root.menu.label

    Column {
        id: column
        width: root.width

        Text {
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: root.menu.title
            font.family: "Geist"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: BrandPalette.inkSoft
            Accessible.ignored: true
        }
        Rectangle {
            width: parent.width
            height: 1
            color: BrandPalette.line
        }
        Item {
            width: parent.width
            height: Math.max(categories.implicitHeight, programs.implicitHeight) + 8

            // The categories, the open one marked.
            Column {
                id: categories
                x: 4
                y: 4
                width: 112

                Repeater {
                    model: root.menu.categories

                    delegate: Rectangle {
                        id: category

                        required property int index
                        required property string modelData

                        width: categories.width
                        height: 28
                        radius: 4
                        color: category.index === root.menu.openCategory ? BrandPalette.paperDeep : "transparent"
                        antialiasing: true

                        Text {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: category.modelData
                            font.family: "Geist"
                            font.pixelSize: 13
                            color: BrandPalette.ink
                            Accessible.ignored: true
                        }
                    }
                }
            }
            Rectangle {
                x: categories.x + categories.width + 4
                y: 4
                width: 1
                height: parent.height - 8
                color: BrandPalette.line
            }
            // The open category's programs, this one marked.
            Column {
                id: programs
                x: categories.x + categories.width + 9
                y: 4
                width: root.width - x - 4

                Repeater {
                    model: root.menu.programs

                    delegate: Rectangle {
                        id: program

                        required property int index
                        required property string modelData
                        readonly property bool ours: program.index === root.menu.programRow

                        width: programs.width
                        height: 28
                        radius: 4
                        color: program.ours ? BrandPalette.selection : "transparent"
                        antialiasing: true

                        Rectangle {
                            visible: !program.ours
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 4
                            color: BrandPalette.line
                            antialiasing: true
                        }
                        BrandTile {
                            visible: program.ours
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            size: 16
                        }
                        Text {
                            x: 32
                            anchors.verticalCenter: parent.verticalCenter
                            text: program.modelData
                            font.family: "Geist"
                            font.pixelSize: 13
                            font.weight: program.ours ? Font.Medium : Font.Normal
                            color: BrandPalette.ink
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
