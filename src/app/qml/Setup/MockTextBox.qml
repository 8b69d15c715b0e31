import QtQuick
import Mendra.Ui

// The mock text box of the setup's fix demonstrations: the scene's words flowing like a paragraph in Geist 16 on
// a sheet with a thin border, at least 112 high.
Item {
    id: root

    // The scene's words (FixScenes); at most FixScenes.maxWords.
    property var words: []
    readonly property font font: Qt.font({ family: "Geist", pixelSize: 16 })

    implicitWidth: flow.implicitWidth + 32
    implicitHeight: Math.max(112, flow.implicitHeight + 32)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: BrandPalette.sheet
        antialiasing: true
    }
    // The border over the fill, inside its edge.
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(BrandPalette.fieldLine.r, BrandPalette.fieldLine.g, BrandPalette.fieldLine.b, 0.6)
        antialiasing: true
    }

    WordFlow {
        id: flow
        objectName: "words"
        x: 16
        y: 16
        width: root.width - 32
        spacing: 5
        lineSpacing: 6

        Repeater {
            // A fixed set of slots, so that a new frame only changes what they show.
            model: FixScenes.maxWords

            delegate: SceneWordView {
                required property int index

                visible: index < root.words.length
                word: index < root.words.length ? root.words[index] : ({ form: "plain", text: "" })
                font: root.font
            }
        }
    }
}
