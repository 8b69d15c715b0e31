import QtQuick
import Mendra.Ui

// The practice box of the setup's try-it step: the chosen sample's misspelt sentence, selected, with its
// misspelt words underlined. The trigger fixes it through a practice run; Return is the step's primary action.
PracticeScrollView {
    id: root

    // The setup model.
    required property QtObject model
    // Only a live editor takes the keyboard focus by itself.
    property bool live: false

    fontSize: 16
    accessibleName: SetupIllustrations.chatBoxLabel

    PracticeEditorCoordinator {
        model: root.model
        textView: root.textView
        squiggles: root.squiggles
        live: root.live
    }
}
