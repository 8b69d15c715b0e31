import QtQuick
import Mendra.Ui

// One item of a mock text box's word flow, drawn in the look the scene gives it (FixScenes): plain, marked,
// resolving, flipping, fixed or struck. Never read on its own: the picture holding it is read as one sentence.
Item {
    id: root

    property var word: ({ form: "plain", text: "" })
    property font font
    readonly property font fixFont: Qt.font({ family: root.font.family, pixelSize: root.font.pixelSize,
                                              weight: Font.Medium })

    implicitWidth: look.item ? look.item.implicitWidth : 0
    implicitHeight: look.item ? look.item.implicitHeight : 0

    Loader {
        id: look
        sourceComponent: {
            switch (root.word.form) {
            case "marked": return marked
            case "resolving": return resolving
            case "flipping": return flipping
            case "fixed": return fixed
            case "struck": return struck
            default: return plain
            }
        }
    }

    Component {
        id: plain
        Text {
            text: root.word.text
            font: root.font
            color: BrandPalette.ink
        }
    }
    Component {
        id: marked
        MarkedWord {
            text: root.word.text
            font: root.font
            Accessible.ignored: true
        }
    }
    Component {
        id: resolving
        FixResolve {
            from: root.word.text
            to: root.word.fix
            progress: root.word.progress
            font: root.fixFont
            Accessible.ignored: true
        }
    }
    Component {
        id: flipping
        // The typo rises and fades while the fix rises into place, one over the other from the leading edge.
        Item {
            implicitWidth: Math.max(typo.implicitWidth, fix.implicitWidth)
            implicitHeight: Math.max(typo.implicitHeight, fix.implicitHeight)

            MarkedWord {
                id: typo
                text: root.word.text
                font: root.font
                opacity: root.word.typoOpacity
                y: root.word.typoY
                Accessible.ignored: true
            }
            FixedWord {
                id: fix
                text: root.word.fix
                font: root.fixFont
                opacity: root.word.fixOpacity
                y: root.word.fixY
                Accessible.ignored: true
            }
        }
    }
    Component {
        id: fixed
        FixedWord {
            text: root.word.fix
            font: root.fixFont
            Accessible.ignored: true
        }
    }
    Component {
        id: struck
        StruckWord {
            text: root.word.text
            progress: 1
            font: root.font
            Accessible.ignored: true
        }
    }
}
