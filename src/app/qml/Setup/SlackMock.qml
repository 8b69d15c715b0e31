import QtQuick
import Mendra.Ui

// The try-it step's small chat window: the channel header with a chip per offered practice language, one message
// from a colleague, and at the bottom a composer whose text box is the practice box. Extra height goes between the
// message and the composer. The chips are its only controls: they choose the setup model's sample.
SheetSurface {
    id: root

    // The setup model: its sample and samples.
    property QtObject setup: null
    // Handed to the practice box: it takes the keyboard focus and selects its sentence when first shown.
    property bool live: false
    // The practice box, made with `setup` and `live` set on it when it has them; without one the box shows the
    // sample's sentence as text.
    property Component editor: null

    readonly property string sample: root.setup ? root.setup.sample : "en"
    readonly property var chips: SetupIllustrations.chatChips(root.setup ? root.setup.samples : [], root.sample)

    radius: 8
    fill: BrandPalette.sheet
    implicitWidth: 380
    implicitHeight: header.height + 1 + message.implicitHeight + composer.height

    // Header.
    Item {
        id: header
        width: parent.width
        height: Math.max(channel.implicitHeight, chipRow.implicitHeight) + 24

        Text {
            id: channel
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: SetupIllustrations.chatChannel
            font.family: "Geist"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: BrandPalette.ink
        }
        Row {
            id: chipRow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Repeater {
                model: root.chips

                delegate: ChipButton {
                    required property var modelData

                    objectName: "chip-" + modelData.sample
                    text: modelData.title
                    selected: modelData.selected
                    onClicked: if (root.setup && root.setup.sample !== modelData.sample) root.setup.sample = modelData.sample
                }
            }
        }
    }
    Rectangle {
        y: header.height
        width: parent.width
        height: 1
        color: BrandPalette.line
    }

    // The message.
    Item {
        id: message
        y: header.height + 1
        width: parent.width
        implicitHeight: Math.max(avatar.height, lines.implicitHeight) + 32

        Rectangle {
            id: avatar
            x: 16
            y: 16
            width: 30
            height: 30
            radius: 6
            color: BrandPalette.selection
            antialiasing: true

            Text {
                anchors.centerIn: parent
                text: SetupIllustrations.chatInitial
                font.family: "Geist"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: BrandPalette.ink
            }
        }
        Column {
            id: lines
            x: avatar.x + avatar.width + 12
            y: 16
            width: parent.width - x - 16
            spacing: 2

            Row {
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: SetupIllustrations.chatSender
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: BrandPalette.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: SetupIllustrations.chatTime
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: BrandPalette.inkSoft
                }
            }
            Text {
                objectName: "message"
                width: parent.width
                text: SetupIllustrations.chatMessage(root.sample)
                wrapMode: Text.WordWrap
                font.family: "Geist"
                font.pixelSize: 14
                color: BrandPalette.ink
            }
        }
    }

    // The composer, kept at the bottom.
    Item {
        id: composer
        y: root.height - height
        width: parent.width
        height: box.height + 24

        Rectangle {
            id: box
            x: 12
            y: 12
            width: parent.width - 24
            height: inside.implicitHeight + 24
            radius: 8
            color: BrandPalette.sheet
            border.width: 1
            border.color: Qt.rgba(BrandPalette.fieldLine.r, BrandPalette.fieldLine.g, BrandPalette.fieldLine.b, 0.6)
            antialiasing: true

            Column {
                id: inside
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                Loader {
                    id: practice
                    objectName: "practiceBox"
                    width: parent.width
                    height: SetupIllustrations.chatEditorHeight
                    sourceComponent: root.editor ? root.editor : sentence
                    onLoaded: {
                        if ("setup" in item)
                            item.setup = Qt.binding(() => root.setup)
                        if ("live" in item)
                            item.live = Qt.binding(() => root.live)
                    }
                }
                Item {
                    width: parent.width
                    height: send.height

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12

                        Repeater {
                            model: SetupIllustrations.chatToolbar

                            delegate: SymbolIcon {
                                required property string modelData

                                anchors.verticalCenter: parent.verticalCenter
                                name: modelData
                                pointSize: 12
                                color: BrandPalette.fieldLine
                            }
                        }
                    }
                    Rectangle {
                        id: send
                        anchors.right: parent.right
                        width: 28
                        height: 24
                        radius: 5
                        color: BrandPalette.accent
                        antialiasing: true

                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "paperplane.fill"
                            pointSize: 12
                            color: BrandPalette.onAccent
                        }
                    }
                }
            }
        }
    }

    Component {
        id: sentence
        Text {
            text: SetupIllustrations.practiceText(root.sample)
            wrapMode: Text.WordWrap
            font.family: "Geist"
            font.pixelSize: 14
            color: BrandPalette.ink
        }
    }
}
