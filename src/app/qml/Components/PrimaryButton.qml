import QtQuick
import Mendra.Ui

// The one main action of a screen: onAccent text on an accent capsule, at half opacity when disabled.
StyledButton {
    look: Styles.button("primary")
}
