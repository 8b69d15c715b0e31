import QtQuick
import QtQuick.Templates as T
import Mendra.Ui

// A window's page that scrolls when it is taller than the window: with the wheel, or dragged. While it scrolls, a
// thin bar at the trailing edge says how far. Set `contentHeight` to the page's own height.
Flickable {
    id: scroller

    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    clip: true

    T.ScrollIndicator.vertical: T.ScrollIndicator {
        x: scroller.width - width - 3
        implicitWidth: 4
        visible: scroller.interactive
        contentItem: Rectangle {
            implicitWidth: 4
            radius: 2
            color: BrandPalette.fieldLine
            opacity: scroller.moving ? 0.8 : 0.35
        }
    }
}
