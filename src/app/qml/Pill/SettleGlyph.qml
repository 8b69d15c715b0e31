import QtQuick
import Mendra.Ui

// The check mark drawn in: the brand glyph revealed from its leading edge as progress goes to 1, settling the
// last 2 points down into place.
Item {
    id: root

    property real progress: 1
    property real size: 16

    implicitWidth: root.size
    implicitHeight: root.size

    Item {
        y: (1 - root.progress) * 2
        width: root.size * Math.max(0, root.progress)
        height: root.size
        clip: true

        BrandGlyph {
            width: root.size
            height: root.size
            size: root.size
            color: BrandPalette.ink
        }
    }
}
