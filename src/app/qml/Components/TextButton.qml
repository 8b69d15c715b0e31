import QtQuick
import Mendra.Ui

// A link-like action: inkSoft text, dimmed while held down.
StyledButton {
    look: Styles.button("text")
}
