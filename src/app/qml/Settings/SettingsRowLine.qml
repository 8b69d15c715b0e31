import QtQuick
import Mendra.Ui

// The hairline above every row of a card but its first.
Rectangle {
    required property Item row
    readonly property var look: SettingsLook.form()

    visible: !row.Positioner.isFirstItem
    x: look.rowPadding
    width: row.width - look.rowPadding
    height: 1
    color: BrandPalette.line
}
