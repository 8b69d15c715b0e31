import QtQuick
import Mendra.Ui

// Text in the fix colour with its underline at an opacity of its own; elided in the middle when narrower than
// its natural width.
Item {
    id: root

    property string text
    property font font
    property real underline: 1

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    FontMetrics {
        id: metrics
        font: root.font
    }
    Text {
        id: label
        width: root.width
        text: root.text
        font: root.font
        color: FixAnimation.fixColour
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    // On whole points: the software renderer leaves specks where a line of fractional geometry was.
    Rectangle {
        y: Math.round(label.baselineOffset + metrics.underlinePosition)
        width: Math.round(label.contentWidth)
        height: Math.max(1, Math.round(metrics.lineWidth))
        color: FixAnimation.fixColour
        opacity: root.underline
        visible: root.text.length > 0
    }
}
