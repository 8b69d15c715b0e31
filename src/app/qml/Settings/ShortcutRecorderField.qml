import QtQuick
import Mendra.Ui

// The field of the fix shortcut: shows the shortcut; a click (or Space) starts recording, the next chord pressed
// becomes the shortcut. A refused chord leaves a note under the field and recording goes on; Escape, or the focus
// going elsewhere, ends it with nothing changed. The cross removes the shortcut.
Column {
    id: root

    required property ShortcutRecorder recorder
    // What a screen reader calls the field.
    property string name
    readonly property var look: SettingsLook.form()

    spacing: 4

    Item {
        id: field

        width: root.look.pickerWidth
        height: root.look.controlHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.name
        Accessible.description: root.recorder.text
        Accessible.focusable: true
        Accessible.onPressAction: field.begin()

        function begin() {
            field.forceActiveFocus();
            root.recorder.start();
        }

        onActiveFocusChanged: if (!field.activeFocus) root.recorder.cancel()

        Keys.onPressed: (event) => {
            if (root.recorder.keyPressed(event.nativeScanCode, event.modifiers, event.isAutoRepeat, event.text)) {
                event.accepted = true;
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                field.begin();
                event.accepted = true;
            }
        }
        Keys.onReleased: (event) => {
            if (root.recorder.recording) {
                root.recorder.modifiersChanged(event.modifiers);
                event.accepted = true;
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: root.recorder.recording ? BrandPalette.selection : BrandPalette.sheet
            border.color: root.recorder.recording || field.activeFocus ? BrandPalette.accent : BrandPalette.fieldLine
            border.width: 1
        }
        Text {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: clear.visible ? clear.width + 14 : 10
            text: root.recorder.text
            font.family: "Geist"
            font.pixelSize: root.look.labelSize
            font.weight: root.recorder.hasShortcut && !root.recorder.recording ? Font.Medium : Font.Normal
            color: root.recorder.hasShortcut && !root.recorder.recording ? BrandPalette.ink : BrandPalette.inkSoft
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        MouseArea {
            anchors.fill: parent
            onClicked: field.begin()
        }
        SymbolButton {
            id: clear
            visible: root.recorder.hasShortcut && !root.recorder.recording
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            pointSize: 8
            name: root.recorder.clearLabel
            onClicked: root.recorder.clear()
        }
    }

    ReadableText {
        visible: root.recorder.note.length > 0
        width: root.look.pickerWidth
        text: root.recorder.note
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: root.look.noteSize
        color: BrandPalette.inkSoft
    }
}
