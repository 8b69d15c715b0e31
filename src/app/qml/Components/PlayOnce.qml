import QtQuick
import Mendra.Ui

// Plays a progress from 0 to 1 once, linearly over `duration` seconds, when the view is first on screen. Content
// binds to `shown`. A pinned `fixed` progress never plays; under reduced motion the content shows its end at once.
// A new identity (a new instance) plays again.
Item {
    id: root

    required property real duration
    property var fixed: undefined
    property bool systemReduceMotion: false
    // Forces reduced motion on (true) or off (false) for this view; undefined follows the system.
    property var reduceOverride: undefined

    readonly property bool reduceMotion: root.reduceOverride !== undefined ? root.reduceOverride
                                                                           : root.systemReduceMotion
    readonly property bool pinned: root.fixed !== undefined && root.fixed !== null
    property real progress: 0
    property bool played: false
    readonly property real shown: root.pinned ? root.fixed : (root.reduceMotion ? 1 : root.progress)

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    function start() {
        if (root.played || root.pinned || root.reduceMotion)
            return
        root.played = true
        run.start()
    }

    NumberAnimation {
        id: run
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration * 1000
        easing.type: Easing.Linear
    }

    Loader {
        active: !root.pinned && !root.reduceMotion
        sourceComponent: OnScreenSignal {
            onOnScreen: root.start()
        }
    }
}
