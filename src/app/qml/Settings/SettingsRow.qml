import QtQuick
import Mendra.Ui

// A row of a card: its label at the leading edge, its control at the trailing edge. A control that grows
// downwards (a note under it) makes the row taller; the label stays level with the control's top line.
Item {
    id: root

    property string label
    default property alias control: holder.data
    readonly property var look: SettingsLook.form()
    readonly property real inset: (root.look.rowHeight - root.look.controlHeight) / 2

    width: parent ? parent.width : implicitWidth
    implicitWidth: caption.implicitWidth + holder.width + 2 * root.look.rowPadding + root.look.rowSpacing
    implicitHeight: Math.max(root.look.rowHeight, holder.height + 2 * root.inset)

    SettingsRowLine { row: root }

    Text {
        id: caption
        x: root.look.rowPadding
        anchors.verticalCenter: parent.top
        anchors.verticalCenterOffset: root.look.rowHeight / 2
        text: root.label
        font.family: "Geist"
        font.pixelSize: root.look.labelSize
        color: BrandPalette.ink
    }
    Item {
        id: holder
        anchors.right: parent.right
        anchors.rightMargin: root.look.rowPadding
        y: root.inset
        width: childrenRect.width
        height: childrenRect.height
    }
}
