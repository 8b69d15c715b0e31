import QtQuick
import Mendra.Ui

// The Home page: the week at a glance. A header with the week, the figures and the last days' activity playing
// in once, the most common fixes beside the user's words, the try-it card, and a footer with the privacy note
// and "Copy week as image". 720 points wide, as tall as its sections; taller than `maximumHeight`, it scrolls.
Rectangle {
    id: root

    // The page (a HomePage), with the Home model and the cards' models.
    required property QtObject page
    readonly property QtObject model: root.page.model
    property real maximumHeight: Infinity
    readonly property real pageHeight: sections.implicitHeight + 32 + 24

    implicitWidth: 720
    implicitHeight: Math.min(root.pageHeight, root.maximumHeight)
    color: BrandPalette.paper

    ScrollingPage {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentHeight: root.pageHeight

        Column {
            id: sections
            x: 32
            y: 32
            width: root.width - 64
            spacing: 24

            Item {
                width: parent.width
                height: headline.implicitHeight

                Headline {
                    id: headline
                    plain: "Your writing, "
                    italic: "this week"
                    size: 34
                }
                Eyebrow {
                    anchors.right: parent.right
                    y: headline.baselineOffset - baselineOffset
                    text: root.page.weekLabel
                    color: BrandPalette.inkSoft
                }
            }

            PlayOnce {
                id: intro
                width: parent.width
                duration: root.page.introSeconds
                fixed: root.page.intro
                systemReduceMotion: root.page.reduceMotion

                Column {
                    width: intro.width
                    spacing: 24

                    FigureRow {
                        width: parent.width
                        page: root.page
                        progress: root.page.figuresProgress(intro.shown)
                    }
                    ActivityStrip {
                        width: parent.width
                        days: root.model.activity
                        streakDays: root.model.streakDays
                        fixedToday: root.model.fixedToday
                        rateText: root.model.keptRateText
                        progress: intro.shown
                    }
                }
            }

            Row {
                id: cards
                width: parent.width
                spacing: 16
                readonly property real cardHeight: Math.max(corrections.implicitHeight, words.implicitHeight)

                CorrectionsCard {
                    id: corrections
                    width: (cards.width - cards.spacing) / 2
                    height: cards.cardHeight
                    rows: root.model.corrections
                    unreadable: root.model.correctionsUnreadable
                    onClear: root.model.clearCorrections()
                }
                WordsCard {
                    id: words
                    width: (cards.width - cards.spacing) / 2
                    height: cards.cardHeight
                    words: root.page.words
                }
            }

            TryItCard {
                width: parent.width
                card: root.page.tryIt
                model: root.model
            }

            Item {
                width: parent.width
                height: Math.max(note.implicitHeight, copy.implicitHeight)

                SymbolIcon {
                    id: lock
                    anchors.verticalCenter: parent.verticalCenter
                    width: implicitWidth
                    height: implicitHeight
                    name: "lock"
                    pointSize: 11
                    color: BrandPalette.inkSoft
                }
                Text {
                    id: note
                    anchors.left: lock.right
                    anchors.leftMargin: 12
                    anchors.right: copy.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.footer
                    wrapMode: Text.WordWrap
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: BrandPalette.inkSoft
                }
                QuietButton {
                    id: copy
                    objectName: "copyWeek"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.copyLabel
                    onClicked: root.page.copyWeek()
                }
            }
        }
    }
}
