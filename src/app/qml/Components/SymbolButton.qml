import QtQuick
import Mendra.Ui

// A plain button showing a named symbol; `name` is what a screen reader says.
Item {
    id: root

    required property string symbol
    property string name
    property real pointSize: 10
    property bool semibold: true
    property color color: BrandPalette.inkSoft

    signal clicked()

    implicitWidth: icon.implicitWidth
    implicitHeight: icon.implicitHeight
    opacity: area.pressed ? 0.6 : 1

    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.onPressAction: root.clicked()

    SymbolIcon {
        id: icon
        anchors.centerIn: parent
        width: implicitWidth
        height: implicitHeight
        name: root.symbol
        pointSize: root.pointSize
        semibold: root.semibold
        color: root.color
    }

    MouseArea {
        id: area
        // A little larger than the symbol: it is small.
        anchors.fill: parent
        anchors.margins: -4
        onClicked: root.clicked()
    }
}
