import QtQuick
import Mendra.Ui

// A card of the Home page: an eyebrow title with an accessory at the trailing end over the content, padded 16
// points, on a sheet of radius 12. It fills the size it is given, its content at the top.
Item {
    id: root

    property string title
    property alias accessory: accessorySlot.data
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 32

    SheetSurface {
        anchors.fill: parent
        radius: 12
        fill: BrandPalette.sheet
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(eyebrow.implicitHeight, accessorySlot.childrenRect.height)

            Eyebrow {
                id: eyebrow
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: BrandPalette.inkSoft
            }
            Item {
                id: accessorySlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }

        Item {
            id: body
            width: parent.width
            height: childrenRect.height
        }
    }
}
