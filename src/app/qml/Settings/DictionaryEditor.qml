import QtQuick
import Mendra.Ui

// The personal dictionary: a field and "Add", a note under them when a word was refused, the words newest first
// with a remove button each, and the count against the limit.
Column {
    id: root

    required property DictionaryEditorModel editor
    readonly property var look: SettingsLook.editor()
    readonly property var form: SettingsLook.form()

    width: parent ? parent.width : implicitWidth
    spacing: root.look.spacing

    Row {
        width: root.width
        spacing: root.look.spacing

        Rectangle {
            width: root.width - add.width - root.look.spacing
            height: Math.max(root.look.fieldHeight, add.height)
            anchors.verticalCenter: parent.verticalCenter
            radius: 6
            color: BrandPalette.sheet
            border.color: input.activeFocus ? BrandPalette.accent : BrandPalette.fieldLine
            border.width: 1

            TextInput {
                id: input
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                text: root.editor.edit.draft
                font.family: "Geist"
                font.pixelSize: root.form.labelSize
                color: BrandPalette.ink
                selectionColor: BrandPalette.selection
                selectedTextColor: BrandPalette.ink
                selectByMouse: true
                onTextEdited: root.editor.edit.draft = input.text
                onAccepted: root.editor.edit.add()
                Accessible.role: Accessible.EditableText
                Accessible.name: root.editor.fieldTitle
                Accessible.description: root.editor.placeholder

                Connections {
                    target: root.editor.edit
                    function onDraftChanged() {
                        if (input.text !== root.editor.edit.draft)
                            input.text = root.editor.edit.draft;
                    }
                }
            }
            Text {
                anchors.fill: input
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: root.editor.placeholder
                font: input.font
                color: BrandPalette.inkSoft
                Accessible.ignored: true
            }
        }
        QuietButton {
            id: add
            text: root.editor.addLabel
            enabled: root.editor.edit.canAdd
            onClicked: root.editor.edit.add()
        }
    }

    ReadableText {
        visible: root.editor.edit.hasNote
        width: root.width
        text: root.editor.edit.note
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: root.form.noteSize
        color: BrandPalette.inkSoft
    }

    Rectangle {
        width: root.width
        height: root.look.listHeight
        radius: 6
        color: BrandPalette.paper
        border.color: BrandPalette.line
        border.width: 1

        ListView {
            id: list
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.editor.rows
            Accessible.role: Accessible.List

            delegate: Item {
                id: row
                required property string modelData
                width: ListView.view.width
                height: root.look.rowHeight
                Accessible.role: Accessible.ListItem
                Accessible.name: row.modelData

                Text {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - remove.width - 28
                    elide: Text.ElideRight
                    text: row.modelData
                    font.family: "Geist"
                    font.pixelSize: root.form.labelSize
                    color: BrandPalette.ink
                }
                SymbolButton {
                    id: remove
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "minus.circle"
                    pointSize: 11
                    semibold: false
                    name: root.editor.removeLabel(row.modelData)
                    onClicked: root.editor.edit.remove(row.modelData)
                }
            }
        }
        ReadableText {
            anchors.centerIn: parent
            visible: list.count === 0
            text: root.editor.emptyText
            font.family: "Geist"
            font.pixelSize: root.form.labelSize
            color: BrandPalette.inkSoft
        }
    }

    ReadableText {
        text: root.editor.edit.countText
        font.family: "Geist"
        font.pixelSize: root.form.noteSize
        color: BrandPalette.inkSoft
    }
}
