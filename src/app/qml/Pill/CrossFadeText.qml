import QtQuick
import Mendra.Ui

// One line of text whose changes cross-fade: the old text fades out while the new one fades in.
Item {
    id: root

    property string text
    property font font
    property color color
    property bool animated: true
    property string shownText: ""
    property bool ready: false

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight

    onTextChanged: {
        if (root.ready && root.animated && root.shownText !== root.text) {
            previous.text = root.shownText
            fadeOut.restart()
            fadeIn.restart()
        }
        root.shownText = root.text
    }
    Component.onCompleted: {
        root.shownText = root.text
        root.ready = true
    }

    Text {
        id: previous
        opacity: 0
        font: root.font
        color: root.color
        maximumLineCount: 1
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        id: current
        text: root.text
        font: root.font
        color: root.color
        maximumLineCount: 1
        elide: Text.ElideRight
        anchors.horizontalCenter: parent.horizontalCenter
    }
    NumberAnimation {
        id: fadeOut
        target: previous
        property: "opacity"
        from: 1
        to: 0
        duration: Motion.pillDuration
        easing: Motion.pillEasing
    }
    NumberAnimation {
        id: fadeIn
        target: current
        property: "opacity"
        from: 0
        to: 1
        duration: Motion.pillDuration
        easing: Motion.pillEasing
    }
}
