import QtQuick
import Mendra.Ui

// One frame of the setup breadcrumb: the three stages with "›" between them, the current one darker and bolder,
// finished ones with a check mark, and the underline where the step change has brought it at `progress`.
Item {
    id: root

    property string current: "move"
    property string from: ""
    property real progress: 1

    readonly property var labels: BreadcrumbGeometry.labels(root.current, root.from, root.progress)
    // Each stage label's rectangle in the row, by position; reported as the labels are laid out.
    property var bounds: []
    readonly property var rule: BreadcrumbGeometry.rule(root.bounds, root.current, root.from, root.progress)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    function report() {
        const rects = []
        for (let i = 0; i < stages.count; ++i) {
            const stage = stages.itemAt(i)
            rects.push(stage ? stage.labelRect() : Qt.rect(0, 0, 0, 0))
        }
        root.bounds = rects
    }

    Component.onCompleted: root.report()

    Row {
        id: row
        spacing: 8
        onWidthChanged: root.report()
        onHeightChanged: root.report()

        Repeater {
            id: stages
            model: root.labels.length
            onItemAdded: root.report()

            delegate: Row {
                id: stage

                required property int index
                readonly property var look: root.labels[stage.index]

                spacing: 8
                onXChanged: root.report()
                onWidthChanged: root.report()

                Text {
                    visible: stage.index >= 1
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u203A"
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: BrandPalette.fieldLine
                }

                // The stage label: its rectangle is what the underline follows.
                Row {
                    id: label
                    objectName: "stage" + stage.index
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3

                    DrawnCheck {
                        visible: stage.look.done
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        progress: stage.look.check
                        color: stage.look.color
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: stage.look.title
                        font.family: "Geist"
                        font.pixelSize: 12
                        font.weight: stage.look.semibold ? Font.DemiBold : Font.Medium
                        color: stage.look.color
                    }
                }

                function labelRect() {
                    return label.mapToItem(root, 0, 0, label.width, label.height)
                }
            }
        }
    }

    Rectangle {
        objectName: "underline"
        visible: root.rule.shown
        x: root.rule.shown ? root.rule.x : 0
        y: root.rule.shown ? root.rule.y : 0
        width: root.rule.shown ? root.rule.width : 0
        height: root.rule.shown ? root.rule.height : 0
        radius: height / 2
        opacity: root.rule.shown ? root.rule.opacity : 0
        color: BrandPalette.ink
        antialiasing: true
    }
}
