import QtQuick
import Mendra.Ui

// The scroll view of a practice box and the text view it holds: the text view is exactly as wide as the box and
// at least as tall, grows with its text, and the box follows the caret; no border, no background, no scroll bar.
// Its squiggle layer underlines the ranges its editor sets.
Flickable {
    id: root

    property alias textView: textView
    property alias squiggles: squiggles
    property real fontSize: 16
    // Space above and below the text inside the text view.
    property real verticalInset: 0

    clip: true
    interactive: false
    contentWidth: width
    contentHeight: textView.height

    // Scrolls as little as it takes to show the caret, never past the text: while the box is still being laid
    // out the caret can stand far below where it ends up.
    function ensureVisible(r) {
        let y = contentY
        if (y > r.y)
            y = r.y
        else if (y + height < r.y + r.height)
            y = r.y + r.height - height
        contentY = Math.max(0, Math.min(y, contentHeight - height))
    }

    onContentHeightChanged: ensureVisible(textView.cursorRectangle)
    onHeightChanged: ensureVisible(textView.cursorRectangle)

    TextEdit {
        id: textView

        width: root.width
        height: Math.max(root.height, implicitHeight)
        topPadding: root.verticalInset
        bottomPadding: root.verticalInset
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        font.family: "Geist"
        font.pixelSize: root.fontSize
        color: BrandPalette.ink
        selectionColor: BrandPalette.selection
        selectedTextColor: BrandPalette.ink
        onCursorRectangleChanged: root.ensureVisible(cursorRectangle)
        // Screen readers, and the checks that read the box like them, see an editable text.
        Accessible.role: Accessible.EditableText
        Accessible.editable: true
        Accessible.multiLine: true

        SquiggleLayoutManager {
            id: squiggles
            anchors.fill: parent
            textView: textView
        }
    }
}
