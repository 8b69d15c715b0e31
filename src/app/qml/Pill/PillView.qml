import QtQuick
import Mendra.Ui

// The pill: a capsule with an icon and a one-line label, centred in the 444 x 44 panel. It grows to its content
// and runs past the panel's edges rather than wrapping or squeezing the label.
Item {
    id: root

    required property PillModel model
    // Pins the check mark and the rolling count at a progress instead of playing them.
    property var settle: undefined
    // Pins the working dots' clock (seconds).
    property var dotsTime: undefined
    // Set while no compositor blends the window and the panel is cut to the capsule: no shadow (it would show as
    // black), and crisp edges that the cut follows exactly.
    property bool shaped: false

    readonly property bool reduceMotion: root.model.reduceMotion
    readonly property bool counting: root.model.count > 0
    // Where the capsule is drawn now, scale included; the panel shapes itself to it.
    readonly property rect shapeBounds: {
        const w = capsule.width * capsule.scale
        const h = capsule.height * capsule.scale
        return Qt.rect((root.width - w) / 2, (root.height - h) / 2, w, h)
    }
    readonly property real shapeRadius: -1

    width: 444
    height: 44

    Item {
        id: capsule

        anchors.centerIn: parent
        // Whole, even pixels keep the centred capsule on the pixel grid (crisp edges when cut to its shape).
        width: 2 * Math.ceil((content.implicitWidth + 28) / 2)
        height: 34
        // Cut to its shape the capsule stays whole until the panel is taken down: its cut-out would show black.
        opacity: root.model.shown || root.shaped ? 1 : 0
        scale: root.model.shown || root.reduceMotion || root.shaped ? 1 : 0.9
        visible: opacity > 0

        Behavior on opacity {
            enabled: !root.shaped
            NumberAnimation {
                duration: root.reduceMotion ? 150 : Motion.pillDuration
                easing: root.reduceMotion ? Motion.curveEasing : Motion.pillEasing
            }
        }
        Behavior on scale {
            enabled: !root.reduceMotion && !root.shaped
            NumberAnimation { duration: Motion.pillDuration; easing: Motion.pillEasing }
        }
        Behavior on width {
            enabled: !root.reduceMotion && !root.shaped && capsule.visible
            NumberAnimation { duration: Motion.pillDuration; easing: Motion.pillEasing }
        }

        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.title

        SoftShadow {
            visible: !root.shaped
            anchors.centerIn: parent
            shapeWidth: capsule.width
            shapeHeight: capsule.height
            cornerRadius: capsule.height / 2
            blur: 6
            offsetY: 2
            color: Qt.rgba(BrandPalette.scrim.r, BrandPalette.scrim.g, BrandPalette.scrim.b, 0.14)
        }
        RoundedShape {
            anchors.fill: parent
            color: BrandPalette.sheet
            lineColor: BrandPalette.line
            lineWidth: 1
            smooth: !root.shaped
        }

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 8

            Item {
                id: icon

                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter

                Repeater {
                    // One instance per outcome: a new result plays the check mark again.
                    model: root.model.iconKind === "check" ? [root.model.result] : []
                    delegate: PlayOnce {
                        id: checkRun
                        anchors.centerIn: parent
                        duration: 0.42
                        fixed: root.settle
                        systemReduceMotion: root.reduceMotion
                        SettleGlyph {
                            size: 16
                            progress: Motion.curve(checkRun.shown / 0.7)
                        }
                    }
                }
                FixingDots {
                    anchors.centerIn: parent
                    visible: root.model.iconKind === "dots"
                    animated: visible && !root.reduceMotion
                    pinnedTime: root.dotsTime
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: root.model.iconKind === "symbol"
                    name: root.model.symbol
                    pointSize: root.model.symbolSize
                    semibold: root.model.symbolSemibold
                    color: root.model.symbolColor
                }
            }

            Item {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: root.counting ? countRow.implicitWidth : title.implicitWidth
                implicitHeight: title.implicitHeight
                width: implicitWidth
                height: implicitHeight

                CrossFadeText {
                    id: title
                    visible: !root.counting
                    text: root.model.title
                    animated: !root.reduceMotion
                    font: labelFont.font
                    color: BrandPalette.ink
                }

                Repeater {
                    model: root.counting ? [root.model.result] : []
                    delegate: PlayOnce {
                        id: countRun
                        duration: 0.42
                        fixed: root.settle
                        systemReduceMotion: root.reduceMotion
                        Row {
                            spacing: 0
                            TickingCount {
                                value: root.model.count
                                progress: Motion.curve((countRun.shown - 0.25) / 0.75)
                                font: labelFont.font
                                color: BrandPalette.ink
                            }
                            Text {
                                text: root.model.countSuffix
                                font: labelFont.font
                                color: BrandPalette.ink
                            }
                        }
                    }
                }
                Row {
                    // Measures the counting label while its run is being made.
                    id: countRow
                    visible: false
                    TickingCount {
                        value: root.model.count
                        progress: 1
                        font: labelFont.font
                    }
                    Text {
                        text: root.model.countSuffix
                        font: labelFont.font
                    }
                }
            }
        }
    }

    Text {
        id: labelFont
        visible: false
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
    }
}
