import QtQuick
import Mendra.Ui

// The setup window's whole content, 820 × 540: on the left the breadcrumb, the step's headline, sentence and
// extra lines, its primary button, one secondary control and the help link; on the right a picture of the step
// on a rounded panel. Every decision and text comes from the setup model through SetupScreenModel; the view
// only places them and sends the model its events. With `animate` false it is a still: no polling, no reaction
// to activation, no step animation, every picture at its end. Under the desktop's reduced motion the pictures
// stand at their end and a step's text fades in without sliding.
Rectangle {
    id: root

    // The setup model.
    required property QtObject model
    property bool animate: true
    // The desktop asks for reduced motion.
    property bool reduceMotion: false
    // "" for the stored trigger choice, else a choice in its place; likewise a key trigger ({code, mode}).
    property string tapOverride: ""
    property var specOverride: null
    // "ansi", "iso" or "jis"; "" for the keyboard's own, followed as it changes.
    property string layout: ""
    // The fix shortcut ({key, modifiers}, or null for none), drawn when the trigger is off; undefined for the
    // stored one, followed as it changes.
    property var shortcut: undefined
    // The launch-at-login switch's model, shown on the done step.
    property QtObject login: null

    // The user asked to quit.
    signal quitRequested()

    readonly property real columnWidth: 360
    readonly property real leading: 40
    readonly property real trailing: 24
    readonly property real contentWidth: root.columnWidth - root.leading - root.trailing
    readonly property int stepMs: 240

    width: 820
    height: 540
    color: BrandPalette.paper
    focus: true

    SetupScreenModel {
        id: screen
        setup: root.model
        tapOverride: root.tapOverride
        specOverride: root.specOverride
        shortcut: root.shortcut
        layout: root.layout

        onStepChanged: {
            if (screen.step !== "tryIt")
                root.forceActiveFocus()
            if (!root.animate)
                return
            leavingBlock.opacity = 1
            currentBlock.opacity = 0
            currentBlock.x = root.reduceMotion ? 0 : 8
            leaveAnimation.restart()
            enterAnimation.restart()
            pictureAnimation.restart()
        }
    }

    // Return is the primary button's key.
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()
    function press() {
        if (screen.hasPrimary && !screen.primaryDisabled)
            root.model.primary()
    }

    Timer {
        interval: 1000
        repeat: true
        running: root.animate
        onTriggered: root.model.poll()
    }
    Connections {
        target: Qt.application
        enabled: root.animate
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                root.model.becameActive()
        }
    }

    // ---- The left column.
    Item {
        id: left
        x: root.leading
        width: root.contentWidth
        height: root.height

        Breadcrumb {
            id: breadcrumb
            y: 32
            current: screen.step
            animate: root.animate
            reduceMotion: root.reduceMotion
        }

        // The text block sits midway between the breadcrumb and the buttons, at least 16 from each.
        readonly property real above: breadcrumb.y + breadcrumb.height
        readonly property real below: buttons.height + footer.height
        readonly property real space: Math.max(16, (left.height - left.above - left.below - currentBlock.height) / 2)

        Item {
            id: textArea
            y: left.above + left.space
            width: parent.width
            height: currentBlock.height

            SetupTextBlock {
                id: leavingBlock
                width: parent.width
                opacity: 0
                visible: opacity > 0
                interactive: false
                plain: screen.leaving.plain || ""
                italic: screen.leaving.italic || ""
                line: screen.leaving.line || ""
                extras: screen.leaving.extras || []
                restartTitle: screen.restartTitle
            }
            SetupTextBlock {
                id: currentBlock
                objectName: "textBlock"
                width: parent.width
                plain: screen.headlinePlain
                italic: screen.headlineItalic
                line: screen.line
                extras: screen.extras
                restartTitle: screen.restartTitle
                onRestart: root.model.restart()
            }
            NumberAnimation {
                id: leaveAnimation
                target: leavingBlock
                property: "opacity"
                to: 0
                duration: root.stepMs
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.2, 0, 0, 1, 1, 1]
            }
            ParallelAnimation {
                id: enterAnimation
                NumberAnimation {
                    target: currentBlock
                    property: "opacity"
                    to: 1
                    duration: root.stepMs
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0, 0, 1, 1, 1]
                }
                NumberAnimation {
                    target: currentBlock
                    property: "x"
                    to: 0
                    duration: root.stepMs
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0, 0, 1, 1, 1]
                }
            }
        }

        Column {
            id: buttons
            y: footer.y - height
            width: parent.width
            spacing: 12

            PrimaryButton {
                id: primary
                objectName: "primaryButton"
                visible: screen.hasPrimary
                width: parent.width
                text: screen.primaryTitle
                enabled: !screen.primaryDisabled
                onClicked: root.model.primary()
            }
            Item {
                id: secondary
                objectName: "secondaryRow"
                visible: screen.secondary !== ""
                width: parent.width
                height: screen.secondary === "launchAtLogin" ? loginRow.implicitHeight : textButton.implicitHeight

                TextButton {
                    id: textButton
                    objectName: "secondaryButton"
                    visible: screen.secondary !== "launchAtLogin"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screen.secondaryTitle
                    onClicked: {
                        switch (screen.secondary) {
                        case "quit": root.quitRequested(); break
                        case "checkAgain": root.model.recheck(); break
                        case "resetTrigger": root.model.resetTrigger(); break
                        case "skipTry": root.model.skipTry(); break
                        }
                    }
                }
                SetupLoginSwitch {
                    id: loginRow
                    visible: screen.secondary === "launchAtLogin"
                    width: parent.width
                    toggle: root.login
                    label: screen.secondaryTitle
                }
            }
        }

        Item {
            id: footer
            y: left.height - height
            width: parent.width
            height: 16 + help.height + 24

            Row {
                id: help
                objectName: "help"
                y: 16
                spacing: 4

                Accessible.role: Accessible.Link
                Accessible.name: screen.helpTitle
                Accessible.onPressAction: Qt.openUrlExternally(screen.helpUrl)

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "questionmark.circle"
                    pointSize: 12
                    color: BrandPalette.inkSoft
                }
                Text {
                    text: screen.helpTitle
                    font.family: "Geist"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: BrandPalette.inkSoft
                }
            }
            MouseArea {
                anchors.fill: help
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(screen.helpUrl)
            }
        }
    }

    // ---- The picture of the step, on its panel.
    Rectangle {
        id: panel
        objectName: "illustration"
        x: root.columnWidth + 16
        y: 16
        width: root.width - x - 16
        height: root.height - 32
        radius: 20
        color: BrandPalette.paperDeep
        antialiasing: true

        Loader {
            id: picture
            anchors.fill: parent
            sourceComponent: {
                switch (screen.step) {
                case "move": return movePicture
                case "permission": return permissionPicture
                case "shortcut": return shortcutPicture
                case "tryIt": return chatPicture
                case "done": return donePicture
                }
                return null
            }
        }
        NumberAnimation {
            id: pictureAnimation
            target: picture
            property: "opacity"
            from: 0
            to: 1
            duration: root.stepMs
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.2, 0, 0, 1, 1, 1]
        }
    }

    Component {
        id: movePicture
        Item {
            MoveIllustration { anchors.centerIn: parent }
        }
    }
    Component {
        id: permissionPicture
        Item {
            Column {
                anchors.centerIn: parent
                spacing: 24

                FixDemoScene {
                    anchors.horizontalCenter: parent.horizontalCenter
                    caps: screen.demoCaps
                    keyLine: screen.demoKeyLine
                    animate: root.animate
                    reduceMotion: root.reduceMotion
                }
                SettingsRowIllustration {
                    anchors.horizontalCenter: parent.horizontalCenter
                    granted: screen.granted
                    highlightFix: screen.highlightFix
                    texts: screen.switchRow
                    animate: root.animate
                    reduceMotion: root.reduceMotion
                }
            }
        }
    }
    Component {
        id: shortcutPicture
        ShortcutIllustration {
            setup: root.model
            stored: screen.choice
            current: screen.currentSpec
            layout: root.layout
            shortcut: root.shortcut
            animate: root.animate
        }
    }
    Component {
        id: chatPicture
        Item {
            SlackMock {
                anchors.fill: parent
                anchors.margins: 24
                setup: root.model
                live: root.animate
                editor: practiceEditor
            }
        }
    }
    Component {
        id: practiceEditor
        PracticeEditor {
            model: root.model
        }
    }
    Component {
        id: donePicture
        Item {
            Column {
                anchors.centerIn: parent
                spacing: 32

                DoneHeal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    caps: screen.demoCaps
                    keyLine: screen.demoKeyLine
                    progress: root.animate ? undefined : 1
                    reduceMotion: root.reduceMotion
                }
                MenuIllustration {
                    objectName: "trayMenu"
                    visible: screen.trayShown
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                AppsMenuIllustration {
                    objectName: "appsMenu"
                    visible: !screen.trayShown
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }
    }
}
