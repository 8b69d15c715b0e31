import QtQuick
import Mendra.Ui

// The user's word `from` turning into the fixed word `to` at `progress` (0: the user's word, 1: the settled fix).
// It owns no clock; set `font` from its surroundings. A width narrower than its natural width clips it (the
// settled and cross-fading words elide in the middle). Screen readers hear the fixed word.
Item {
    id: root

    property string from
    property string to
    property real progress: 1
    property font font

    readonly property var frame: FixAnimation.frame(root.from, root.to, root.progress)
    readonly property bool letters: root.frame.form === "letters"
    readonly property int pieces: FixAnimation.letterPieces(root.from, root.to)

    implicitWidth: root.letters ? row.implicitWidth : whole.implicitWidth
    implicitHeight: root.letters ? row.implicitHeight : whole.implicitHeight
    clip: root.letters && root.width < row.implicitWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: root.to

    LetterRow {
        id: row
        visible: root.letters
        Accessible.ignored: true

        Repeater {
            // One piece per run, made again only when the words change.
            model: root.letters ? root.pieces : 0

            delegate: Item {
                id: piece

                required property int index
                readonly property var look: root.frame.pieces[piece.index] ?? ({})

                LetterRow.letterWidth: piece.look.letterWidth ?? 1
                implicitWidth: Math.max(ink.implicitWidth, fix.implicitWidth)
                implicitHeight: Math.max(ink.implicitHeight, fix.implicitHeight)
                Accessible.ignored: true

                Text {
                    id: ink
                    text: piece.look.inkText ?? ""
                    font: root.font
                    color: BrandPalette.ink
                    opacity: piece.look.inkOpacity ?? 0
                    // Whole points: the software renderer leaves specks behind text moved by fractions.
                    y: Math.round(piece.look.inkOffset ?? 0)
                }
                FixText {
                    id: fix
                    text: piece.look.fixText ?? ""
                    font: root.font
                    opacity: piece.look.fixOpacity ?? 0
                    y: Math.round(piece.look.fixOffset ?? 0)
                    underline: piece.look.underline ?? 0
                }
            }
        }
    }

    // The settled word, or both words cross-fading, one over the other from the leading edge.
    Item {
        id: whole

        readonly property var look: root.frame.pieces[0]

        visible: !root.letters
        width: root.width
        Accessible.ignored: true
        implicitWidth: Math.max(inkWord.implicitWidth, fixWord.implicitWidth)
        implicitHeight: Math.max(inkWord.implicitHeight, fixWord.implicitHeight)

        Text {
            id: inkWord
            width: Math.min(implicitWidth, whole.width)
            text: whole.look.inkText
            font: root.font
            color: BrandPalette.ink
            opacity: whole.look.inkOpacity
            y: Math.round(whole.look.inkOffset)
            elide: Text.ElideMiddle
            maximumLineCount: 1
            visible: text.length > 0
        }
        FixText {
            id: fixWord
            width: Math.min(implicitWidth, whole.width)
            text: whole.look.fixText
            font: root.font
            opacity: whole.look.fixOpacity
            y: Math.round(whole.look.fixOffset)
            underline: whole.look.underline
        }
    }
}
