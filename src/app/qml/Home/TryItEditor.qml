import QtQuick
import Mendra.Ui

// The try-it box: the misspelt practice sentence, its misspelt words underlined. While it has the keyboard focus
// in the active Home window, the trigger fixes it through a practice run, undoable like typing.
PracticeScrollView {
    id: root

    // The Home model.
    required property QtObject model

    fontSize: 14
    verticalInset: 2

    TryItEditorCoordinator {
        model: root.model
        textView: root.textView
        squiggles: root.squiggles
    }
}
