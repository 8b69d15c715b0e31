import QtQuick
import Mendra.Ui

// A button drawn in one of the shared looks (Styles.button): its label on an optional capsule face, which is then
// also the only place a click counts. `down` follows the pointer holding it; renders pin it.
Item {
    id: root

    property string text
    required property var look
    property bool down: area.pressed
    // Extra room around the label, e.g. for a row of equal buttons.
    property real minimumWidth: 0

    signal clicked()

    // Whole points: a painted face cut at a fraction would lose the edge of its round end.
    implicitWidth: Math.ceil(Math.max(root.minimumWidth, label.implicitWidth + 2 * root.look.hPadding))
    implicitHeight: Math.ceil(Math.max(root.look.minHeight, label.implicitHeight + 2 * root.look.vPadding))
    opacity: !root.enabled ? root.look.disabledOpacity : (root.down ? root.look.pressedOpacity : 1)

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: if (root.enabled) root.clicked()

    RoundedShape {
        id: face
        anchors.fill: parent
        visible: root.look.capsule
        color: root.down && root.enabled ? root.look.pressedFace : root.look.face
        lineColor: root.look.ring
        lineWidth: root.look.ringWidth
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.family: "Geist"
        font.pixelSize: root.look.fontSize
        font.weight: root.look.weight
        color: root.look.text
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        containmentMask: root.look.capsule ? face : null
        onClicked: root.clicked()
    }
}
