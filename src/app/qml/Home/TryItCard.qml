import QtQuick
import Mendra.Ui

// How to fire a fix with the chosen trigger, beside a box to try it in.
Rectangle {
    id: root

    // The try-it card's model (a TryItCardModel) and the Home model.
    required property QtObject card
    required property QtObject model

    implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + 32
    radius: 12
    color: BrandPalette.paperDeep

    Column {
        id: left
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 240
        spacing: 12

        Eyebrow {
            text: root.card.eyebrow
            color: BrandPalette.inkSoft
        }
        TriggerCaps {
            objectName: "tryItCaps"
            tap: root.card.tap
            shortcut: root.model.shortcut
            size: "small"
        }
        Text {
            width: parent.width
            text: root.card.line
            wrapMode: Text.WordWrap
            font.family: "Geist"
            font.pixelSize: 13
            color: BrandPalette.inkSoft
        }
    }

    Column {
        id: right
        x: left.x + left.width + 24
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x - 16
        spacing: 8

        Eyebrow {
            text: root.card.boxEyebrow
            color: BrandPalette.inkSoft
        }
        Rectangle {
            width: parent.width
            height: 66
            radius: 8
            color: BrandPalette.sheet
            border.color: BrandPalette.line
            border.width: 1

            TryItEditor {
                objectName: "tryItEditor"
                x: 12
                y: 8
                width: parent.width - 24
                height: 50
                model: root.model
            }
        }
    }
}
