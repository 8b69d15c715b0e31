import QtQuick
import Mendra.Ui

// The mark as an application tile: the glyph in paper on an accent rounded square.
Item {
    id: root

    property real size: 64

    implicitWidth: root.size
    implicitHeight: root.size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 0.24 * root.size
        color: BrandPalette.accent
        antialiasing: true
    }

    BrandGlyph {
        anchors.centerIn: parent
        width: 0.8 * root.size
        height: 0.8 * root.size
        size: 0.8 * root.size
        color: BrandPalette.paper
    }
}
