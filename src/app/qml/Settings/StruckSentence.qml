import QtQuick
import Mendra.Ui

// A sentence in inkSoft, wrapped at its width, with a typo-red line struck through every line of it.
Text {
    id: root

    property var lines: []

    wrapMode: Text.Wrap
    color: BrandPalette.inkSoft
    onTextChanged: root.lines = []
    onWidthChanged: root.lines = []
    onLineLaidOut: (line) => {
        if (line.number === 0)
            root.lines = [];
        const laid = root.lines.slice();
        laid[line.number] = Qt.rect(line.x, line.y, line.implicitWidth, line.height);
        root.lines = laid;
    }

    FontMetrics {
        id: metrics
        font: root.font
    }
    Repeater {
        model: root.lines
        Rectangle {
            required property rect modelData
            x: modelData.x
            // Through the middle of the small letters, on a whole point.
            y: Math.round(modelData.y + metrics.ascent - metrics.xHeight / 2)
            width: Math.round(modelData.width)
            height: Math.max(1, Math.round(metrics.lineWidth))
            color: BrandPalette.typo
        }
    }
}
