import QtQuick
import Mendra.Ui

// The practice window's content: the setup's live practice editor on a sheet, at the size the setup gives it.
Rectangle {
    id: root

    required property QtObject model

    width: 408
    height: 124
    color: BrandPalette.paper

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 8
        color: BrandPalette.sheet
        border.color: BrandPalette.line

        PracticeEditor {
            anchors.centerIn: parent
            width: 360
            height: 76
            model: root.model
            live: true
        }
    }
}
