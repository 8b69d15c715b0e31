import QtQuick
import Mendra.Ui

// The last days' activity: a heading with the streak and this week's kept rate, and one bar per day, oldest on
// the left, shaded against the busiest day and growing in turn as `progress` runs.
Column {
    id: root

    required property var days
    property int streakDays: 0
    property bool fixedToday: false
    property string rateText: ""
    property real progress: 1
    readonly property int peak: ActivityStripRules.peak(root.days)

    spacing: 8

    Item {
        width: root.width
        height: Math.max(heading.implicitHeight, streak.implicitHeight)

        Eyebrow {
            id: heading
            // On the streak line's baseline.
            y: streakLine.y + streakLine.baselineOffset - heading.baselineOffset
            text: ActivityStripRules.eyebrow(root.days.length)
            color: BrandPalette.inkSoft
        }

        Row {
            id: streak
            anchors.right: parent.right
            spacing: 8

            StreakTiles {
                anchors.verticalCenter: streakLine.verticalCenter
                days: root.streakDays
                fixedToday: root.fixedToday
                progress: root.progress
                rightPadding: 4
            }
            Text {
                id: streakLine
                text: ActivityStripRules.streakLine(root.streakDays)
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: BrandPalette.ink
            }
            Text {
                visible: root.rateText !== ""
                text: "\u00B7"
                font.family: "Geist"
                font.pixelSize: 13
                color: BrandPalette.inkSoft
            }
            Text {
                id: rate
                visible: root.rateText !== ""
                text: root.rateText
                font.family: "Geist"
                font.pixelSize: 13
                color: BrandPalette.inkSoft
                Accessible.role: Accessible.StaticText
                Accessible.name: rate.text
                Accessible.description: rateTip.text

                Tooltip {
                    id: rateTip
                    text: ActivityStripRules.keptTooltip()
                }
            }
        }
    }

    Row {
        id: bars
        width: root.width
        height: 18
        spacing: 4
        readonly property real barWidth: root.days.length > 0
                                         ? (width - spacing * (root.days.length - 1)) / root.days.length : 0
        Accessible.role: Accessible.StaticText
        Accessible.name: ActivityStripRules.barsLabel(root.days)

        Repeater {
            model: root.days

            delegate: Item {
                id: bar
                required property var modelData
                required property int index
                readonly property real e: ActivityStripRules.barProgress(index, root.days.length, root.progress)
                readonly property real shade: ActivityStripRules.barOpacity(modelData.fixes, root.peak)

                width: bars.barWidth
                height: 18
                Accessible.ignored: true

                Item {
                    anchors.fill: parent
                    opacity: bar.e
                    transform: Scale {
                        origin.y: 18
                        yScale: ActivityStripRules.barScale(bar.e)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: BrandPalette.paperDeep
                        visible: bar.shade < 0
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: BrandPalette.accent
                        opacity: Math.max(bar.shade, 0)
                        visible: bar.shade >= 0
                    }
                }

                Tooltip {
                    text: ActivityStripRules.barTooltip(bar.modelData)
                }
            }
        }
    }
}
