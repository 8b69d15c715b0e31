import QtQuick
import Mendra.Ui

// The text of one setup step: the headline, the sentence under it and the step's extra lines (notes, the help
// card, the restart button). `interactive` false for a block on its way out.
Column {
    id: root

    property string plain
    property string italic
    property string line
    // [{kind: "note" | "card" | "restartButton", symbol, text, line}]
    property var extras: []
    // The help card's button.
    property string restartTitle
    property bool interactive: true

    signal restart()

    spacing: 12

    FontMetrics {
        id: body
        font.family: "Geist"
        font.pixelSize: 16
    }

    Headline {
        objectName: "headline"
        width: root.width
        plain: root.plain
        italic: root.italic
        size: 34
    }
    Text {
        objectName: "line"
        width: root.width
        text: root.line
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: body.lineSpacing + 4
        font: body.font
        color: BrandPalette.inkSoft
        // Plain text is not read out by this toolkit's screen reader bridge unless it says what it is.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Repeater {
        model: root.extras

        delegate: Item {
            id: extra

            required property var modelData
            required property int index

            objectName: "extra-" + index
            width: root.width
            height: note.visible ? note.implicitHeight : card.visible ? card.implicitHeight : button.implicitHeight

            SetupNote {
                id: note
                visible: extra.modelData.kind === "note"
                width: parent.width
                symbol: extra.modelData.symbol
                text: extra.modelData.text
            }
            SetupFixCard {
                id: card
                visible: extra.modelData.kind === "card"
                width: parent.width
                title: extra.modelData.text
                line: extra.modelData.line
                restartTitle: root.restartTitle
                interactive: root.interactive
                onRestart: root.restart()
            }
            QuietButton {
                id: button
                objectName: "restartButton"
                visible: extra.modelData.kind === "restartButton"
                text: extra.modelData.text
                enabled: root.interactive
                onClicked: root.restart()
            }
        }
    }
}
