import QtQuick
import Mendra.Ui

// The "Keep mine" card: the title and a close button, an optional note, and up to three rows of changes, each
// with its "Keep mine" button. The card sits 12 points inside the panel, room for its shadow.
Item {
    id: root

    required property KeepHUDModel model
    // Pins the rows' run at a progress instead of playing it.
    property var progress: undefined
    // False: the end of every animation, no timers.
    property bool animate: true
    // Forces reduced motion on (true) or off (false) for the card; undefined follows the desktop.
    property var reduceMotionOverride: undefined
    // Set while no compositor blends the window and the panel is cut to the card.
    property bool shaped: false

    readonly property real outer: 12
    readonly property real inner: 12
    readonly property rect shapeBounds: Qt.rect(card.x, card.y, card.width, card.height)
    readonly property real shapeRadius: 12
    readonly property bool still: !root.animate || (root.reduceMotionOverride !== undefined
                                                    ? root.reduceMotionOverride : root.model.reduceMotion)

    width: 2 * root.outer + card.width
    implicitWidth: width
    implicitHeight: 2 * root.outer + card.height

    HoverHandler {
        onHoveredChanged: root.model.hover(hovered)
    }

    SheetSurface {
        id: card

        x: root.outer
        y: root.outer
        width: 300
        height: content.implicitHeight + 2 * root.inner
        radius: root.shapeRadius
        shadowColour: Qt.rgba(BrandPalette.scrim.r, BrandPalette.scrim.g, BrandPalette.scrim.b, 0.18)
        shadowBlur: 10
        shadowOffsetY: 4
        shaped: root.shaped

        Column {
            id: content

            x: root.inner
            y: root.inner
            width: card.width - 2 * root.inner
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, close.implicitHeight)

                Text {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.title.toUpperCase()
                    font.family: "Geist"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.88
                    color: BrandPalette.inkSoft
                    Accessible.role: Accessible.Heading
                }
                SymbolButton {
                    id: close
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "xmark"
                    name: "Close"
                    pointSize: 10
                    semibold: true
                    color: BrandPalette.inkSoft
                    onClicked: root.model.close()
                }
            }

            Text {
                width: parent.width
                visible: root.model.hasMessage
                text: root.model.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: "Geist"
                font.pixelSize: 13
                color: BrandPalette.ink
            }

            Repeater {
                // One run per offer: a new generation plays the rows again.
                model: root.model.rowCount > 0 ? [root.model.generation] : []

                delegate: PlayOnce {
                    id: run

                    width: content.width
                    duration: root.model.runSeconds
                    fixed: root.progress !== undefined ? root.progress : (root.animate ? undefined : 1)
                    systemReduceMotion: root.model.reduceMotion
                    reduceOverride: root.reduceMotionOverride

                    Column {
                        width: content.width
                        spacing: 8

                        Repeater {
                            model: root.model.rowCount

                            delegate: KeepRow {
                                width: content.width
                                card: root.model
                                row: root.model.rows[index] ?? ({})
                                look: root.model.rowFrame(index, run.shown)
                                still: root.still
                            }
                        }
                    }
                }
            }

            Text {
                visible: root.model.moreLine.length > 0
                text: root.model.moreLine
                font.family: "Geist"
                font.pixelSize: 12
                color: BrandPalette.inkSoft
            }
        }
    }
}
