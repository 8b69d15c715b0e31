import QtQuick
import Mendra.Ui

// A typo as the mock text boxes show it: the word in ink with a dotted underline in the typo colour.
Item {
    id: root

    property string text
    property font font

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    FontMetrics {
        id: metrics
        font: root.font
    }
    Text {
        id: label
        text: root.text
        font: root.font
        color: BrandPalette.ink
    }
    DottedLine {
        y: label.baselineOffset + Math.round(metrics.underlinePosition)
        width: label.contentWidth
        thickness: Math.max(1, Math.round(metrics.lineWidth))
        color: BrandPalette.typo
    }
}
