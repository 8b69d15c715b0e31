import QtQuick
import Mendra.Ui

// A small capsule chip, one of a row of choices: ink text and outline when it is the selected one.
StyledButton {
    property bool selected: false

    look: Styles.button("chip", selected)
}
