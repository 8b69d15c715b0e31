import QtQuick
import Mendra.Ui

// A number rolling in from below while the one before it leaves upwards, both right-aligned.
Item {
    id: root

    property var value: 0
    property real progress: 1
    property font font
    property color color: BrandPalette.ink

    implicitWidth: Math.max(before.implicitWidth, after.implicitWidth)
    implicitHeight: after.implicitHeight
    clip: true
    Accessible.name: String(root.value)

    MonoDigits {
        id: before
        anchors.right: parent.right
        visible: root.progress < 1
        text: String(Math.max(root.value - 1, 0))
        y: -12 * root.progress
        opacity: 1 - root.progress
        font: root.font
        color: root.color
    }
    MonoDigits {
        id: after
        anchors.right: parent.right
        text: String(root.value)
        y: 12 * (1 - root.progress)
        opacity: root.progress
        font: root.font
        color: root.color
    }
}
