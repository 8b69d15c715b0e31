import QtQuick
import Mendra.Ui

// The row under a fix demonstration's text box: the gesture's first word, the trigger's key caps with the last
// one pressed while `keyDown`, and the "Fixed" badge on the trailing side, faded and shifted as the scene says.
Item {
    id: root

    property var caps: []
    property string keyLine
    property bool keyDown: false
    property real badgeOpacity: 0
    property real badgeX: -4

    implicitWidth: lead.implicitWidth + 12 + keys.implicitWidth + 12 + badge.implicitWidth
    implicitHeight: Math.max(lead.implicitHeight, keys.implicitHeight, badge.implicitHeight)

    Text {
        id: lead
        anchors.verticalCenter: parent.verticalCenter
        text: FixScenes.leadWord(root.keyLine)
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
        color: BrandPalette.inkSoft
    }
    Keycaps {
        id: keys
        x: lead.implicitWidth + 12
        anchors.verticalCenter: parent.verticalCenter
        caps: root.caps
        label: root.keyLine
        size: "medium"
        face: BrandPalette.paperDeep
        pressed: root.keyDown ? root.caps.length - 1 : -1
        Accessible.ignored: true
    }
    Row {
        id: badge
        objectName: "badge"
        x: root.width - width + root.badgeX
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        opacity: root.badgeOpacity

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark.circle.fill"
            pointSize: 13
            semibold: true
            color: BrandPalette.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: FixScenes.fixed
            font.family: "Geist"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: BrandPalette.accent
        }
    }
}
