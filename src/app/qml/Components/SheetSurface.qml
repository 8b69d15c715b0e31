import QtQuick
import Mendra.Ui

// A rounded card: the fill casts a soft scrim shadow, and a 1-point line lies inside the edge over the content.
// It adds no room: the card is exactly its own size, so give the content its padding first.
Item {
    id: root

    property real radius: 0
    property color fill: BrandPalette.sheet
    readonly property var look: Styles.sheet(root.radius)
    property color shadowColour: root.look.shadow
    property real shadowBlur: root.look.shadowBlur
    property real shadowOffsetY: root.look.shadowOffsetY
    // Cut to its shape on a display without a compositor: no shadow, and edges without partly clear pixels.
    property bool shaped: false
    default property alias content: holder.data

    SoftShadow {
        visible: !root.shaped
        anchors.centerIn: parent
        shapeWidth: root.width
        shapeHeight: root.height
        cornerRadius: root.radius
        blur: root.shadowBlur
        offsetY: root.shadowOffsetY
        color: root.shadowColour
    }
    RoundedShape {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        smooth: !root.shaped
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    RoundedShape {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        lineColor: root.look.line
        lineWidth: root.look.lineWidth
        smooth: !root.shaped
    }
}
