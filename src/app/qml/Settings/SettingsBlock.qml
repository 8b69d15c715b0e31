import QtQuick
import Mendra.Ui

// A row of a card that its content fills, inside the card's padding.
Item {
    id: root

    default property alias content: holder.data
    readonly property var look: SettingsLook.form()

    width: parent ? parent.width : implicitWidth
    implicitHeight: holder.childrenRect.height + 2 * root.look.rowPadding

    SettingsRowLine { row: root }

    Item {
        id: holder
        x: root.look.rowPadding
        y: root.look.rowPadding
        width: root.width - 2 * root.look.rowPadding
        height: childrenRect.height
    }
}
