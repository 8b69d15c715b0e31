import QtQuick
import QtQuick.Templates as T
import Mendra.Ui

// A picker over a string preference: the chosen item's label on a button, the items in a list under it (with a
// divider where the model puts one). While the stored value names no item, no item shows as chosen.
T.ComboBox {
    id: root

    required property PreferenceChoice choice
    readonly property var look: SettingsLook.form()

    // As wide as its longest item needs, and at least as wide as the other controls of the form.
    implicitWidth: Math.max(root.look.pickerWidth, Math.ceil(widest.implicitWidth) + 50)
    implicitHeight: root.look.controlHeight
    model: root.choice.labels
    currentIndex: root.choice.currentIndex
    displayText: root.choice.currentLabel
    font.family: "Geist"
    font.pixelSize: root.look.labelSize

    onActivated: (index) => {
        root.choice.choose(index);
        // Picking moved the index by itself: follow the model again.
        root.currentIndex = Qt.binding(() => root.choice.currentIndex);
    }

    Accessible.name: root.choice.label
    Accessible.description: root.displayText

    Column {
        id: widest
        visible: false
        Repeater {
            model: root.choice.labels
            Text {
                required property string modelData
                text: modelData
                font: root.font
            }
        }
    }

    background: Rectangle {
        radius: 6
        color: root.pressed ? BrandPalette.paperDeep : BrandPalette.sheet
        border.color: root.visualFocus || root.popup.visible ? BrandPalette.accent : BrandPalette.fieldLine
        border.width: 1
    }

    contentItem: Text {
        leftPadding: 10
        rightPadding: indicatorIcon.width + 14
        text: root.displayText
        font: root.font
        color: BrandPalette.ink
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: SymbolIcon {
        id: indicatorIcon
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        height: implicitHeight
        name: "chevron.up.chevron.down"
        pointSize: 9
        color: BrandPalette.inkSoft
    }

    delegate: T.ItemDelegate {
        id: item

        required property int index
        required property string modelData
        readonly property bool divided: item.index === root.choice.dividerAfter

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: root.look.controlHeight + (item.divided ? 9 : 0)
        text: item.modelData
        highlighted: root.highlightedIndex === item.index
        font: root.font
        Accessible.name: item.modelData
        Accessible.role: Accessible.ListItem

        contentItem: Item {
            Text {
                x: 26
                height: root.look.controlHeight
                text: item.text
                font: item.font
                color: item.highlighted ? BrandPalette.onAccent : BrandPalette.ink
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                x: 9
                height: root.look.controlHeight
                visible: item.index === root.currentIndex
                text: "\u2713"
                font: item.font
                color: item.highlighted ? BrandPalette.onAccent : BrandPalette.accent
                verticalAlignment: Text.AlignVCenter
            }
            Rectangle {
                visible: item.divided
                y: root.look.controlHeight + 4
                x: 8
                width: parent.width - 16
                height: 1
                color: BrandPalette.line
            }
        }
        background: Rectangle {
            x: 4
            width: item.width - 8
            height: root.look.controlHeight
            radius: 4
            color: item.highlighted ? BrandPalette.accent : "transparent"
        }
    }

    popup: T.Popup {
        y: root.height + 2
        width: root.width
        implicitHeight: list.contentHeight + 8
        padding: 4
        margins: 6

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            interactive: false
        }
        background: Rectangle {
            radius: 8
            color: BrandPalette.sheet
            border.color: BrandPalette.line
            border.width: 1
        }
    }
}
