import QtQuick
import Mendra.Ui

// A headline in the serif family: an upright part, an italic middle and an optional upright tail.
Text {
    id: root

    required property string plain
    required property string italic
    property string trailing: ""
    property real size: 34
    property int alignment: Text.AlignLeft

    function escaped(s) {
        return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    textFormat: Text.StyledText
    text: escaped(root.plain) + "<i>" + escaped(root.italic) + "</i>" + escaped(root.trailing)
    font.family: "Instrument Serif"
    font.pixelSize: root.size
    font.letterSpacing: root.size * -0.01
    color: BrandPalette.ink
    horizontalAlignment: root.alignment
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.Heading
    Accessible.name: root.plain + root.italic + root.trailing
}
