import QtQuick
import Mendra.Ui

// The permission step's picture of the switch that turns accessibility on: the desktop's own under its path in
// its settings, or the setup's own button. While access is missing the switch shows what to do: on, flicked off,
// sprung on again, round after round. `highlightFix` marks the row while the step's help card says to switch it off and
// on again. A picture only: nothing in it responds to the pointer.
SheetSurface {
    id: root

    property bool granted: false
    property bool highlightFix: false
    property bool animate: true
    property bool reduceMotion: false
    // {path, title, label}: the switch shown.
    property var texts: SetupIllustrations.settingsRowOn("")
    // Seconds since the switch was shown, to draw it at one moment; undefined to follow the clock.
    property var seconds: undefined

    readonly property bool moves: SetupIllustrations.switchMoves(root.granted, root.animate, root.reduceMotion)
    property real elapsed: 0
    property double startedAt: Date.now()
    readonly property real switchPosition: !root.moves ? 1
        : SetupIllustrations.switchPosition(root.seconds !== undefined ? root.seconds : root.elapsed)

    radius: 8
    fill: BrandPalette.sheet
    width: SetupIllustrations.settingsWidth
    height: column.implicitHeight
    implicitWidth: SetupIllustrations.settingsWidth
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.Graphic
    Accessible.name: root.texts.label

    // A new round whenever the switch starts moving again.
    onMovesChanged: {
        root.startedAt = Date.now()
        root.elapsed = 0
    }

    Timer {
        interval: 16
        repeat: true
        running: root.moves && root.seconds === undefined && root.visible
        onTriggered: root.elapsed = (Date.now() - root.startedAt) / 1000
    }

    Column {
        id: column
        width: root.width

        Text {
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: root.texts.path
            font.family: "Geist"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: BrandPalette.inkSoft
        }
        Rectangle {
            width: parent.width
            height: 1
            color: BrandPalette.line
        }
        Item {
            width: parent.width
            height: row.implicitHeight

            Rectangle {
                objectName: "highlight"
                anchors.fill: parent
                anchors.margins: 4
                radius: 4
                color: root.highlightFix ? BrandPalette.selection : "transparent"
                antialiasing: true
            }
            Item {
                id: row
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                implicitHeight: Math.max(tile.height, title.implicitHeight, toggle.implicitHeight) + 16

                Rectangle {
                    id: tile
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 5
                    color: BrandPalette.accent
                    antialiasing: true

                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "accessibility"
                        pointSize: 11
                        semibold: true
                        color: BrandPalette.onAccent
                    }
                }
                Text {
                    id: title
                    anchors.left: tile.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.title
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: BrandPalette.ink
                }
                MiniSwitch {
                    id: toggle
                    objectName: "switch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    on: root.switchPosition >= 0.5
                    position: root.switchPosition
                    Accessible.ignored: true
                }
            }
        }
    }
}
