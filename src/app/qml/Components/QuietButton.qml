import QtQuick
import Mendra.Ui

// A secondary action: ink text on a sheet capsule inside a 1-point ring.
StyledButton {
    look: Styles.button("quiet")
}
