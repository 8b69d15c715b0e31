import QtQuick
import Mendra.Ui

// A row with a label and an on/off switch. The switch shows `on` as its model has it and asks the model to change
// it: after a refused change (the login item) it stays where the model puts it, and `note` says why under it.
Item {
    id: root

    property string label
    property bool on: false
    property string note
    readonly property var look: SettingsLook.form()

    signal toggled(bool on)

    width: parent ? parent.width : implicitWidth
    implicitWidth: caption.implicitWidth + knob.implicitWidth + 2 * root.look.rowPadding + root.look.rowSpacing
    implicitHeight: root.look.rowHeight + (explanation.visible ? explanation.height : 0)

    SettingsRowLine { row: root }

    Text {
        id: caption
        x: root.look.rowPadding
        anchors.verticalCenter: parent.top
        anchors.verticalCenterOffset: root.look.rowHeight / 2
        width: root.width - knob.width - 2 * root.look.rowPadding - root.look.rowSpacing
        elide: Text.ElideRight
        text: root.label
        font.family: "Geist"
        font.pixelSize: root.look.labelSize
        color: BrandPalette.ink
    }
    MiniSwitch {
        id: knob
        anchors.right: parent.right
        anchors.rightMargin: root.look.rowPadding
        anchors.verticalCenter: caption.verticalCenter
        on: root.on
        activeFocusOnTab: true
        Accessible.name: root.label
        Accessible.checkable: true
        Accessible.focusable: true
        Accessible.onToggleAction: root.toggled(!root.on)
        Accessible.onPressAction: root.toggled(!root.on)
        Keys.onSpacePressed: root.toggled(!root.on)

        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.color: BrandPalette.accent
            border.width: 2
            visible: knob.activeFocus
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: {
                knob.forceActiveFocus();
                root.toggled(!root.on);
            }
        }
    }

    ReadableText {
        id: explanation
        visible: root.note.length > 0
        x: root.look.rowPadding
        y: root.look.rowHeight - 4
        width: root.width - 2 * root.look.rowPadding
        bottomPadding: root.look.rowPadding / 2
        text: root.note
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: root.look.noteSize
        color: BrandPalette.inkSoft
    }
}
