import QtQuick
import Mendra.Ui

// The user's words: an add field, the note on a refused word, the newest words as removable chips, a line for
// the rest, and the words recently learned from the user's own put-backs.
Card {
    id: root

    // The words card's model (a WordsCardModel).
    required property QtObject words
    readonly property QtObject edit: root.words.edit

    title: root.words.title

    accessory: Text {
        text: root.edit.countText
        font.family: "Geist"
        font.pixelSize: 12
        color: BrandPalette.inkSoft
    }

    Column {
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 8

            Item {
                width: parent.width - add.width - parent.spacing
                height: 30
                anchors.verticalCenter: add.verticalCenter

                RoundedShape {
                    anchors.fill: parent
                    radius: -1
                    color: BrandPalette.paper
                    lineColor: Qt.rgba(BrandPalette.fieldLine.r, BrandPalette.fieldLine.g, BrandPalette.fieldLine.b, 0.6)
                    lineWidth: 1
                }
                TextInput {
                    id: field
                    objectName: "wordField"
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.edit.draft
                    clip: true
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: BrandPalette.ink
                    selectionColor: BrandPalette.selection
                    selectedTextColor: BrandPalette.ink
                    selectByMouse: true
                    onTextEdited: root.edit.draft = text
                    // Return adds even what the button refuses, so the note can say why.
                    onAccepted: root.edit.add()
                    Accessible.name: placeholder.text

                    Text {
                        id: placeholder
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text === ""
                        text: "Add a word or name"
                        font: field.font
                        color: BrandPalette.inkSoft
                    }
                }
            }
            QuietButton {
                id: add
                text: "Add"
                enabled: root.edit.canAdd
                onClicked: root.edit.add()
            }
        }

        Text {
            visible: root.edit.hasNote
            width: parent.width
            text: root.edit.note
            wrapMode: Text.WordWrap
            font.family: "Geist"
            font.pixelSize: 12
            color: BrandPalette.inkSoft
        }

        Flow {
            visible: root.edit.count > 0
            width: parent.width
            spacing: 6

            Repeater {
                model: root.words.chips

                delegate: WordChip {
                    required property var modelData
                    word: modelData.word
                    learned: modelData.learned
                    tooltip: modelData.tooltip
                    removeLabel: modelData.removeLabel
                    onRemove: root.edit.remove(word)
                }
            }
        }

        Text {
            visible: root.words.moreLine !== ""
            text: root.words.moreLine
            font.family: "Geist"
            font.pixelSize: 12
            color: BrandPalette.inkSoft
        }

        Text {
            visible: root.edit.count === 0
            width: parent.width
            text: root.words.emptyText
            wrapMode: Text.WordWrap
            font.family: "Geist"
            font.pixelSize: 13
            color: BrandPalette.inkSoft
        }

        Text {
            function escaped(s) {
                return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            }

            visible: root.words.learnedWords !== ""
            width: parent.width
            textFormat: Text.StyledText
            text: "<font color=\"" + BrandPalette.inkSoft + "\">" + escaped(root.words.learnedPrefix) + "</font>"
                  + escaped(root.words.learnedWords)
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: "Geist"
            font.pixelSize: 12
            color: BrandPalette.ink
        }
    }
}
