import QtQuick
import Mendra.Ui

// The most common fixes, each as the word before struck through, an arrow and the fixed word with its count;
// Clear forgets them at once, without asking.
Card {
    id: root

    required property var rows
    property bool unreadable: false

    signal clear()

    title: CorrectionsCardTexts.title()

    accessory: TextButton {
        visible: CorrectionsCardTexts.offersClear(root.rows.length > 0, root.unreadable)
        text: "Clear"
        Accessible.description: clearTip.text
        onClicked: root.clear()

        Tooltip {
            id: clearTip
            text: CorrectionsCardTexts.clearTooltip()
        }
    }

    Column {
        width: parent.width
        visible: root.rows.length > 0

        Repeater {
            model: root.rows

            delegate: Item {
                id: row
                required property var modelData
                required property int index

                width: parent.width
                height: line.height + 12
                Accessible.role: Accessible.StaticText
                Accessible.name: CorrectionsCardTexts.rowLabel(modelData)

                Rectangle {
                    visible: row.index > 0
                    width: parent.width
                    height: 1
                    color: BrandPalette.line
                }

                Row {
                    id: line
                    y: 6
                    spacing: 8
                    readonly property real wordRoom: (row.width - arrow.width - count.implicitWidth - 3 * spacing - 8) / 2

                    StruckWord {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, line.wordRoom)
                        text: row.modelData.original
                        font.family: "Geist"
                        font.pixelSize: 14
                        Accessible.ignored: true
                    }
                    SymbolIcon {
                        id: arrow
                        anchors.verticalCenter: parent.verticalCenter
                        width: implicitWidth
                        height: implicitHeight
                        name: "arrow.right"
                        pointSize: 9
                        semibold: true
                        color: BrandPalette.inkSoft
                    }
                    FixedWord {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, line.wordRoom)
                        text: row.modelData.fixed
                        font.family: "Geist"
                        font.pixelSize: 14
                        Accessible.ignored: true
                    }
                }
                Text {
                    id: count
                    anchors.right: parent.right
                    anchors.verticalCenter: line.verticalCenter
                    text: CorrectionsCardTexts.countText(row.modelData.count)
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: BrandPalette.ink
                    Accessible.ignored: true
                }
            }
        }
    }

    ReadableText {
        visible: root.rows.length === 0
        width: parent.width
        text: CorrectionsCardTexts.emptyText(root.unreadable)
        wrapMode: Text.WordWrap
        font.family: "Geist"
        font.pixelSize: 13
        color: BrandPalette.inkSoft
    }
}
