import QtQuick
import Mendra.Ui

// The breadcrumb at the top of the setup window. It remembers the step before the last change and plays the
// change once over 0.42 s: the underline glides from that step's stage and the finished stage's check mark draws
// itself. `progress` pins the change at one moment; without `animate` (or a step to come from) it is drawn whole.
Item {
    id: root

    property string current: "move"
    property bool animate: true
    // The step to play from; "" takes the remembered one.
    property string from: ""
    // A fixed progress from 0 to 1, or undefined to play.
    property var progress: undefined
    property bool reduceMotion: false

    // The step that was current before the last change; "" until the first change.
    property string previous: ""
    // The step shown before a change, taken once the breadcrumb is made (its first step is no change).
    property string shownStep: ""
    readonly property string start: root.from !== "" ? root.from : root.previous
    readonly property var fixed: BreadcrumbGeometry.fixedProgress(root.progress, root.start !== "", root.animate)

    implicitWidth: plays.count > 0 && plays.itemAt(0) ? plays.itemAt(0).implicitWidth : 0
    implicitHeight: plays.count > 0 && plays.itemAt(0) ? plays.itemAt(0).implicitHeight : 0

    Component.onCompleted: root.shownStep = root.current
    onCurrentChanged: {
        if (root.shownStep === "")
            return
        root.previous = root.shownStep
        root.shownStep = root.current
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: BreadcrumbGeometry.label(root.current)

    Repeater {
        id: plays
        // A new play for every step: the step is its identity.
        model: [root.current]

        delegate: PlayOnce {
            id: play

            duration: BreadcrumbGeometry.duration
            fixed: root.fixed
            systemReduceMotion: root.reduceMotion

            BreadcrumbRow {
                objectName: "row"
                current: root.current
                from: root.start
                progress: play.shown
            }
        }
    }
}
