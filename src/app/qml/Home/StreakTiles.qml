import QtQuick
import Mendra.Ui

// Seven small tiles, today's on the right, filled for the days of the streak and appearing in turn as `progress`
// runs; today's is outlined while today has no fix yet.
Row {
    id: root

    property int days: 0
    property bool fixedToday: false
    property real progress: 1
    readonly property var filled: ActivityStripRules.tilesFilled(root.days, root.fixedToday)
    readonly property var shown: ActivityStripRules.tilesProgress(root.days, root.fixedToday, root.progress)

    spacing: 3
    Accessible.ignored: true

    Repeater {
        model: 7

        delegate: Rectangle {
            required property int index
            readonly property real e: root.shown[index]

            width: 10
            height: 10
            radius: 2.5
            color: BrandPalette.paperDeep
            border.width: index === 6 && !root.fixedToday ? 1 : 0
            border.color: BrandPalette.fieldLine

            Rectangle {
                anchors.fill: parent
                radius: 2.5
                color: BrandPalette.accent
                opacity: parent.e
                scale: ActivityStripRules.tileScale(parent.e)
                visible: root.filled[parent.index]
            }
        }
    }
}
