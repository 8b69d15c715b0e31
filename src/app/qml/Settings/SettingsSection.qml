import QtQuick
import Mendra.Ui

// One section of the form: an optional header, its rows on a rounded card with a hairline between rows, and an
// optional footer as wide as the card.
Column {
    id: root

    property string header
    property string footer
    default property alias rows: card.data
    readonly property var look: SettingsLook.form()

    width: parent ? parent.width : implicitWidth

    Text {
        visible: root.header.length > 0
        width: root.width
        leftPadding: root.look.rowPadding
        bottomPadding: root.look.headerSpacing
        text: root.header
        font.family: "Geist"
        font.pixelSize: root.look.labelSize
        font.weight: Font.Medium
        color: BrandPalette.inkSoft
        Accessible.role: Accessible.Heading
        Accessible.name: root.header
    }

    Item {
        width: root.width
        height: card.implicitHeight

        Rectangle {
            anchors.fill: parent
            radius: root.look.cardRadius
            color: BrandPalette.sheet
            border.color: BrandPalette.line
            border.width: 1
        }
        Column {
            id: card
            width: parent.width
        }
    }

    ReadableText {
        visible: root.footer.length > 0
        width: root.width
        topPadding: root.look.footerSpacing
        leftPadding: root.look.rowPadding
        rightPadding: root.look.rowPadding
        text: root.footer
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: "Geist"
        font.pixelSize: root.look.footerSize
        lineHeight: 1.15
        color: BrandPalette.inkSoft
    }
}
