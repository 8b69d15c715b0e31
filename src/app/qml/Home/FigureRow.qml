import QtQuick
import Mendra.Ui

// This week's fixes and corrected words, counted up to `progress`, between a rule above and a rule below.
Item {
    id: root

    required property QtObject page
    property real progress: 1

    implicitHeight: row.height + 32

    Rectangle { width: root.width; height: 1; color: BrandPalette.line }
    Rectangle { y: root.height - 1; width: root.width; height: 1; color: BrandPalette.line }

    Row {
        id: row
        y: 16
        width: root.width
        readonly property real share: (width - rule.width) / 2

        Figure {
            width: row.share
            figure: root.page.figure("fixes", root.progress)
        }
        Item {
            id: rule
            width: 49
            height: row.height
            Rectangle { x: 24; width: 1; height: parent.height; color: BrandPalette.line }
        }
        Figure {
            width: row.share
            figure: root.page.figure("wordsCorrected", root.progress)
        }
    }
}
