import QtQuick
import Mendra.Ui

// The Settings window's content: one grouped form of six sections on the paper colour. Every control is bound
// to its model and takes effect at once; there is nothing to save. Taller than `maximumHeight`, the form scrolls.
Rectangle {
    id: root

    required property SettingsForm form
    property real maximumHeight: Infinity
    readonly property var look: SettingsLook.form()

    implicitWidth: root.look.width
    implicitHeight: Math.min(column.implicitHeight + 2 * root.look.margin, root.maximumHeight)
    color: BrandPalette.paper

    ScrollingPage {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * root.look.margin

        Column {
            id: column
            x: root.look.margin
            y: root.look.margin
            width: root.width - 2 * root.look.margin
            spacing: root.look.sectionSpacing

            // Changes that cannot be saved, while that lasts.
            ReadableText {
                objectName: "saveProblem"
                visible: root.form.saveProblem.length > 0
                width: column.width
                leftPadding: root.look.rowPadding
                rightPadding: root.look.rowPadding
                text: root.form.saveProblem
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: "Geist"
                font.pixelSize: root.look.labelSize
                font.weight: Font.Medium
                color: BrandPalette.ink
                Accessible.role: Accessible.AlertMessage
                Accessible.name: root.form.saveProblem
            }

            SettingsSection {
                footer: root.form.triggerFooter
                SettingsRow {
                    label: root.form.trigger.label
                    SettingsPicker {
                        objectName: "triggerPicker"
                        choice: root.form.trigger
                    }
                }
                SettingsRow {
                    label: root.form.shortcutLabel
                    ShortcutRecorderField {
                        recorder: root.form.shortcut
                        name: root.form.shortcutLabel
                    }
                }
            }

            SettingsSection {
                SettingsRow {
                    label: root.form.language.label
                    SettingsPicker {
                        objectName: "languagePicker"
                        choice: root.form.language
                    }
                }
            }

            SettingsSection {
                footer: root.form.fixLevelFooter
                SettingsBlock {
                    CorrectionStrengthSlider { level: root.form.fixLevel }
                }
            }

            SettingsSection {
                header: root.form.dictionaryHeader
                footer: root.form.dictionaryFooter
                SettingsBlock {
                    DictionaryEditor { editor: root.form.dictionary }
                }
                SettingsToggle {
                    label: root.form.offerKeepMine.label
                    on: root.form.offerKeepMine.on
                    onToggled: (on) => root.form.offerKeepMine.on = on
                }
            }

            SettingsSection {
                SettingsToggle {
                    label: root.form.showStatus.label
                    on: root.form.showStatus.on
                    onToggled: (on) => root.form.showStatus.on = on
                }
                SettingsToggle {
                    label: root.form.sound.label
                    on: root.form.sound.on
                    onToggled: (on) => root.form.sound.on = on
                }
                SettingsToggle {
                    label: root.form.launchAtLogin.label
                    on: root.form.launchAtLogin.on
                    note: root.form.launchAtLogin.problem
                    onToggled: (on) => root.form.launchAtLogin.on = on
                }
            }

            SettingsSection {
                footer: root.form.notificationsFooter
                SettingsToggle {
                    label: root.form.milestones.label
                    on: root.form.milestones.on
                    onToggled: (on) => root.form.milestones.on = on
                }
            }
        }
    }
}
