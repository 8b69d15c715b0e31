import QtQuick
import Mendra.Ui

// Digits set in cells as wide as the widest digit, so a rolling number does not jitter sideways.
Row {
    id: root

    property string text
    property font font
    property color color

    FontMetrics {
        id: metrics
        font: root.font
    }
    readonly property real cell: {
        let widest = 0
        for (let d = 0; d < 10; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)))
        return Math.ceil(widest)
    }

    Repeater {
        model: root.text.length
        Text {
            required property int index
            width: root.cell
            horizontalAlignment: Text.AlignHCenter
            text: root.text.charAt(index)
            font: root.font
            color: root.color
        }
    }
}
