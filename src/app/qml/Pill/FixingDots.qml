import QtQuick
import Mendra.Ui

// The working indicator: three dots with a wave of opacity running left to right every 1.1 s; steady at 0.6
// when not animated.
Item {
    id: root

    property bool animated: true
    // Pins the clock (seconds) instead of following the time.
    property var pinnedTime: undefined
    property real now: Date.now() / 1000
    readonly property real t: root.pinnedTime !== undefined ? root.pinnedTime : root.now

    implicitWidth: 3 * 3.5 + 2 * 2.5
    implicitHeight: 3.5

    Timer {
        interval: 33
        repeat: true
        running: root.animated && root.pinnedTime === undefined && root.visible
        onTriggered: root.now = Date.now() / 1000
    }

    Row {
        anchors.centerIn: parent
        spacing: 2.5

        Repeater {
            model: 3
            Disc {
                required property int index
                width: 3.5
                height: 3.5
                color: BrandPalette.inkSoft
                opacity: root.animated ? 0.3 + 0.7 * Math.max(0, Math.sin(2 * Math.PI * root.t / 1.1 - 0.9 * index))
                                       : 0.6
            }
        }
    }
}
