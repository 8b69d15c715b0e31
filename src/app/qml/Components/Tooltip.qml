import QtQuick
import Mendra.Ui

// The tooltip of the item it is declared in: once the pointer has rested on that item for a moment, `text` shows
// in a small sheet below the pointer, over everything else in the window, until the pointer leaves.
Item {
    id: root

    property string text
    readonly property bool shown: bubble.visible

    anchors.fill: parent

    HoverHandler {
        id: hover
        onHoveredChanged: if (!hovered) bubble.visible = false
    }

    Timer {
        interval: 700
        running: hover.hovered && root.text !== "" && !bubble.visible
        onTriggered: {
            const overlay = root.Window.contentItem
            if (!overlay)
                return
            const at = root.mapToItem(overlay, hover.point.position.x, hover.point.position.y)
            bubble.parent = overlay
            bubble.x = Math.max(4, Math.min(at.x, overlay.width - bubble.width - 4))
            bubble.y = at.y + 18 + bubble.height > overlay.height ? at.y - bubble.height - 6 : at.y + 18
            bubble.visible = true
        }
    }

    Rectangle {
        id: bubble
        visible: false
        z: 1000
        width: Math.min(tip.implicitWidth, 280) + 16
        height: tip.implicitHeight + 10
        radius: 5
        color: BrandPalette.sheet
        border.color: BrandPalette.line

        Text {
            id: tip
            x: 8
            y: 5
            width: Math.min(implicitWidth, 280)
            text: root.text
            wrapMode: Text.WordWrap
            font.family: "Geist"
            font.pixelSize: 11
            color: BrandPalette.ink
        }
    }
}
