import QtQuick
import QtQuick.Templates as T
import Mendra.Ui

// The first fix level: a three-stop slider with a title under each stop, the level's description and a worked
// example of what it does to a sentence. Everything follows the level; pressing a title chooses it.
Column {
    id: root

    required property FixLevelChoice level
    readonly property var look: SettingsLook.slider()
    readonly property var form: SettingsLook.form()

    width: parent ? parent.width : implicitWidth
    spacing: root.look.spacing

    Text {
        text: root.level.caption
        font.family: "Geist"
        font.pixelSize: root.form.labelSize
        color: BrandPalette.ink
    }

    T.Slider {
        id: slider

        width: root.width
        implicitHeight: root.look.knob
        from: 0
        to: root.level.lastPosition
        stepSize: 1
        snapMode: T.Slider.SnapAlways
        value: root.level.position
        onMoved: root.level.slideTo(slider.value)
        // Tab reaches the slider; the arrows, Page Up, Page Down, Home and End go from level to level.
        Keys.onPressed: (event) => { event.accepted = root.level.key(event.key) }
        // The toolkit's bridge carries no value text: the level's title travels as the description, which screen
        // readers read with the slider and again whenever it changes.
        Accessible.name: root.level.caption
        Accessible.description: root.level.title

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: slider.availableWidth
            height: root.look.trackHeight

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: BrandPalette.line
            }
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: BrandPalette.accent
            }
            Repeater {
                model: root.level.lastPosition + 1
                Rectangle {
                    required property int index
                    x: (slider.availableWidth - slider.handle.width) * index / root.level.lastPosition
                       + slider.handle.width / 2 - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 2
                    height: 8
                    radius: 1
                    color: index <= slider.value ? BrandPalette.accent : BrandPalette.fieldLine
                }
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: root.look.knob
            height: root.look.knob
            radius: width / 2
            color: slider.pressed ? BrandPalette.paperDeep : BrandPalette.sheet
            border.color: slider.visualFocus ? BrandPalette.accent : BrandPalette.fieldLine
            border.width: slider.visualFocus ? 2 : 1
        }
    }

    Row {
        width: root.width

        Repeater {
            model: root.level.titles

            Text {
                id: title
                required property int index
                required property string modelData
                readonly property bool current: title.index === root.level.position

                width: root.width / root.level.titles.length
                text: title.modelData
                // A title longer than its share of the row wraps within it.
                wrapMode: Text.WordWrap
                horizontalAlignment: title.index === 0 ? Text.AlignLeft
                                   : title.index === root.level.lastPosition ? Text.AlignRight : Text.AlignHCenter
                font.family: "Geist"
                font.pixelSize: root.look.titleSize
                font.weight: title.current ? Font.DemiBold : Font.Normal
                color: title.current ? BrandPalette.ink : BrandPalette.inkSoft
                Accessible.role: Accessible.Button
                Accessible.name: title.modelData
                Accessible.onPressAction: root.level.choose(title.index)

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.level.choose(title.index)
                }
            }
        }
    }

    Text {
        width: root.width
        text: root.level.summary
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: root.look.summarySize
        color: BrandPalette.inkSoft
    }

    Rectangle {
        width: root.width
        height: example.implicitHeight + 2 * root.look.examplePadding
        radius: root.look.exampleRadius
        color: BrandPalette.sheet
        border.color: BrandPalette.line
        border.width: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: root.level.exampleName

        Column {
            id: example
            x: root.look.examplePadding
            y: root.look.examplePadding
            width: parent.width - 2 * root.look.examplePadding
            spacing: root.look.exampleSpacing

            StruckSentence {
                width: parent.width
                text: root.level.before
                font.family: "Geist"
                font.pixelSize: root.look.exampleSize
                Accessible.ignored: true
            }

            WordFlow {
                width: parent.width
                spacing: root.look.wordSpacing
                lineSpacing: root.look.lineSpacing
                Accessible.ignored: true

                Repeater {
                    model: root.level.afterWords

                    Item {
                        id: word
                        required property var modelData
                        implicitWidth: word.modelData.changed ? fixed.implicitWidth : plain.implicitWidth
                        implicitHeight: plain.implicitHeight
                        width: implicitWidth
                        height: implicitHeight

                        Text {
                            id: plain
                            Accessible.ignored: true
                            visible: !word.modelData.changed
                            text: word.modelData.word
                            font.family: "Geist"
                            font.pixelSize: root.look.exampleSize
                            color: BrandPalette.ink
                        }
                        FixedWord {
                            id: fixed
                            Accessible.ignored: true
                            visible: word.modelData.changed
                            text: word.modelData.word
                            font.family: "Geist"
                            font.pixelSize: root.look.exampleSize
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
