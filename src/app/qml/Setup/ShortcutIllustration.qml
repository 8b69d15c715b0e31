import QtQuick
import Mendra.Ui

// The shortcut step's picture: one large key cap of the trigger being chosen, lit for 0.6 s after each press, the
// instruction for it, and a card of the keys that suit this keyboard, the chosen one emphasised. It follows the
// setup model as the user presses keys; with `animate` a 0.1 s tick puts the cap out by itself, without it the
// cap changes only with the model. Read out as one sentence: the instruction and the good keys.
Item {
    id: root

    // The setup model.
    property QtObject setup: null
    // The stored trigger choice: "section", "option", "command", "off" or "key".
    property string stored: "key"
    // The key trigger in effect when the stored choice is a key trigger: {code, mode}, or null.
    property var current: null
    // "ansi", "iso" or "jis"; "" for the keyboard's own, its section key named as the active layout types it.
    property string layout: ""
    // The fix shortcut ({key, modifiers}, or null for none) drawn when the trigger is off; undefined for the
    // stored one.
    property var shortcut: undefined
    property bool animate: true

    property double tickNow: picture.clockNow()

    implicitWidth: column.implicitWidth + 2 * root.gap
    implicitHeight: column.implicitHeight + 2 * root.gap

    Accessible.role: Accessible.Graphic
    Accessible.name: picture.accessibilityLabel

    ShortcutPicture {
        id: picture
        setup: root.setup
        stored: root.stored
        current: root.current
        layout: root.layout
        now: root.animate ? root.tickNow : (root.setup ? root.setup.now : 0)
    }

    Timer {
        interval: picture.tick * 1000
        repeat: true
        running: root.animate && root.visible
        onTriggered: root.tickNow = picture.clockNow()
    }

    // A stack with 24 between its parts: a flexible space, the big cap and its line, another flexible space, the
    // card; the two spaces share what is left, at least 8 each.
    readonly property real gap: 24
    readonly property real fixedHeight: cap.height + line.height + card.height + 4 * root.gap
    readonly property real space: Math.max(8, (root.height - 2 * root.gap - root.fixedHeight) / 2)

    Item {
        id: column
        anchors.fill: parent
        anchors.margins: root.gap
        implicitWidth: Math.max(line.implicitWidth, card.implicitWidth)
        implicitHeight: root.fixedHeight + 16

        Item {
            id: cap
            y: root.space + root.gap
            width: parent.width
            height: picture.capHeight

            Keycaps {
                objectName: "bigCap"
                visible: picture.bigCap !== ""
                anchors.centerIn: parent
                caps: [picture.bigCap]
                label: picture.instruction
                size: "large"
                face: BrandPalette.sheet
                pressed: picture.down ? 0 : -1
                Accessible.ignored: true
            }
            TriggerCaps {
                objectName: "storedCaps"
                visible: picture.bigCap === ""
                anchors.centerIn: parent
                tap: root.stored
                shortcut: root.shortcut
                size: "large"
                Accessible.ignored: true
            }
        }

        Text {
            id: line
            objectName: "line"
            y: cap.y + cap.height + root.gap
            anchors.horizontalCenter: parent.horizontalCenter
            text: picture.line
            font.family: "Geist"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: BrandPalette.inkSoft
        }

        SheetSurface {
            id: card
            y: parent.height - height
            implicitWidth: cardColumn.implicitWidth + 24
            radius: 8
            fill: BrandPalette.sheet
            width: parent.width
            height: cardColumn.implicitHeight + 24

            Column {
                id: cardColumn
                x: 12
                y: 12
                spacing: 8

                Eyebrow {
                    text: picture.cardTitle
                    color: BrandPalette.inkSoft
                    Accessible.ignored: true
                }
                Row {
                    spacing: 12

                    Repeater {
                        model: picture.goodKeys

                        delegate: Column {
                            id: entry

                            required property var modelData

                            spacing: 4

                            Keycaps {
                                anchors.horizontalCenter: parent.horizontalCenter
                                caps: [entry.modelData.cap]
                                label: entry.modelData.label
                                size: "small"
                                face: BrandPalette.paperDeep
                                Accessible.ignored: true
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: entry.modelData.mode
                                font.family: "Geist"
                                font.pixelSize: 12
                                font.weight: entry.modelData.marked ? Font.DemiBold : Font.Normal
                                color: entry.modelData.marked ? BrandPalette.ink : BrandPalette.inkSoft
                            }
                        }
                    }
                }
            }
        }
    }
}
