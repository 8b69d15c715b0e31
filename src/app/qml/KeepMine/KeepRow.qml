import QtQuick
import Mendra.Ui

// One change on the "Keep mine" card: the user's word struck through, an arrow, the fixed word resolving, and the
// "Keep mine" button, which the shell's answer replaces once the change was kept.
Item {
    id: root

    required property KeepHUDModel card
    required property int index
    // {original, fixed, kept, result, hint}
    required property var row
    // {strike, arrowOpacity, arrowOffsetX, resolve}
    required property var look
    // No fades: reduced motion, or a static rendering.
    property bool still: false

    readonly property bool kept: root.row.kept ?? false
    // The resolving word is as wide as the wider of the two words on its way.
    readonly property var widths: root.card.wordWidths(struckMetrics.advanceWidth,
                                                        Math.max(struckMetrics.advanceWidth, fixedMetrics.advanceWidth),
                                                        root.width - arrow.width - 2 * words.spacing - root.gap
                                                        - Math.max(keep.implicitWidth, result.width))
    readonly property real gap: 12

    implicitHeight: Math.max(words.implicitHeight, keep.implicitHeight, result.implicitHeight)
    height: implicitHeight

    Text {
        id: font13
        visible: false
        font.family: "Geist"
        font.pixelSize: 13
    }
    TextMetrics {
        id: struckMetrics
        font: font13.font
        text: root.row.original ?? ""
    }
    TextMetrics {
        id: fixedMetrics
        font: font13.font
        text: root.row.fixed ?? ""
    }

    Row {
        id: words

        // On whole points, as everything on the row, so lines one point high stay crisp.
        y: Math.round((root.height - height) / 2)
        spacing: 8

        StruckWord {
            y: Math.round((words.height - height) / 2)
            // Whole points for every item on the row: the software renderer leaves a clear pixel beside an opaque
            // line that ends at a fraction.
            width: Math.ceil(root.widths[0])
            text: root.row.original ?? ""
            progress: root.look.strike
            font: font13.font
        }
        SymbolIcon {
            id: arrow
            y: Math.round((words.height - height) / 2)
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
            name: "arrow.right"
            pointSize: 9
            color: BrandPalette.inkSoft
            opacity: root.look.arrowOpacity
            transform: Translate { x: root.look.arrowOffsetX }
        }
        FixResolve {
            y: Math.round((words.height - height) / 2)
            width: Math.ceil(Math.min(implicitWidth, root.widths[1]))
            from: root.row.original ?? ""
            to: root.row.fixed ?? ""
            progress: root.look.resolve
            font: font13.font
        }
    }

    StyledButton {
        id: keep

        anchors.right: parent.right
        y: Math.round((root.height - height) / 2)
        look: Styles.button("keep")
        text: "Keep mine"
        Accessible.description: root.row.hint ?? ""
        opacity: root.kept ? 0 : 1
        visible: opacity > 0
        enabled: !root.kept
        onClicked: root.card.keep(root.index)

        Behavior on opacity {
            enabled: !root.still
            NumberAnimation { duration: 240; easing: Motion.curveEasing }
        }
    }

    Text {
        id: result

        anchors.right: parent.right
        y: Math.round((root.height - height) / 2)
        // A long answer wraps rather than leaving the words no room.
        width: Math.min(implicitWidth, Math.round(root.width * 0.55))
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignRight
        text: root.row.result ?? ""
        textFormat: Text.PlainText
        font.family: "Geist"
        font.pixelSize: 12
        color: BrandPalette.inkSoft
        opacity: root.kept ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            enabled: !root.still
            NumberAnimation { duration: 240; easing: Motion.curveEasing }
        }
    }
}
