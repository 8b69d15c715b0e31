import QtQuick
import Mendra.Ui

// The user's word in inkSoft with a typo-red strike line drawn in from its leading edge as progress goes from 0
// to 1. Set `font` from its surroundings; a width narrower than the word elides it in the middle.
Item {
    id: root

    property string text
    property real progress: 1
    property font font

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Text {
        id: label
        width: root.width
        text: root.text
        font: root.font
        color: BrandPalette.inkSoft
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    Rectangle {
        readonly property rect line: FixAnimation.strikeLine(label.contentWidth, label.height, root.progress)
        x: line.x
        y: line.y
        // Whole points: the software renderer leaves a clear pixel beside an opaque line ending at a fraction.
        width: Math.round(line.width)
        height: line.height
        color: BrandPalette.typo
    }
}
