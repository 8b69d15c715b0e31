#pragma once
#include "capture/BoxField.h"
#include "capture/BoxKey.h"

#include <QMap>

#include <functional>
#include <vector>

namespace mendra::fakes {

class FakeKeyStroker;
class FakePasteboardStore;

// A text box of an application that behaves like a plain editor: Select All, Copy, Paste and the right arrow
// act on its text and selection, and on a fake clipboard, once `attach` wires it to a key stroker. Fields
// script how it answers; hooks let a test change it between two reads.
class FakeBoxField final : public BoxField {
public:
    explicit FakeBoxField(QString text = {}, TextSpan selection = {}) : text(std::move(text)), selection(selection) {}

    bool isSameFocus() override { return focusCheck() == FocusCheck::same; }
    FocusCheck focusCheck() override;
    FocusCheck appCheck() override { return app; }
    std::optional<QString> value() override;
    std::optional<QString> axSelectedText() override;
    AttributeRead role() override { return roleRead; }
    AttributeRead subrole() override { return subroleRead; }
    std::optional<QStringList> labels() override { return labelList; }
    bool secureInputEnabled() override { return secureInput; }
    std::optional<qint64> characterCount() override;
    std::optional<TextSpan> selectedRange() override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<AttributedString> attributedText(TextSpan) override { return attributed; }
    std::optional<qint32> program() override { return pid; }
    CancelToken nextInsertion() override
    {
        ++insertionAsks;
        return insertion;
    }

    // The application's answer to a key: true when the key was taken (the stroke was posted).
    bool perform(BoxKey key, FakePasteboardStore& pasteboard);
    // Posts through `keys` reach this box and `pasteboard`.
    void attach(FakeKeyStroker& keys, FakePasteboardStore& pasteboard);
    // A paste the application gets to only now (it was busy when the key came): it takes whatever the clipboard
    // holds now, puts it over the selection and tells the insertion.
    void pasteLate(FakePasteboardStore& pasteboard);

    QString text;
    TextSpan selection;

    AttributeRead roleRead = AttributeRead::value(QStringLiteral("AXTextArea"));
    AttributeRead subroleRead = AttributeRead::absent();
    std::optional<QStringList> labelList = QStringList();
    bool secureInput = false;
    std::optional<AttributedString> attributed; // the text with its runs, whatever span is asked; none: untold
    std::optional<qint64> countOverride;
    bool countReadable = true;
    bool valueReadable = true;
    bool rangeReadable = true;
    FocusCheck focus = FocusCheck::same;
    FocusCheck app = FocusCheck::same; // whether its application has the focus
    std::function<FocusCheck(int)> focusScript; // with the check's number, from 1
    int focusChecks = 0;
    int valueReads = 0;
    int rangeReads = 0;

    // Answers in place of `selection`, with the read's number (from 1).
    std::function<std::optional<TextSpan>(int)> rangeScript;
    // Called after each value read with its number, so a test can act in between.
    std::function<void(int)> afterValueRead;
    bool acceptsSetRange = true;     // the answer setSelectedRange gives
    bool setRangeLands = true;       // an accepted range is applied
    std::vector<TextSpan> rangeSets; // every span asked for

    bool selectAllWorks = true;
    bool copyWrites = true;                 // Copy puts the selection on the clipboard
    QMap<QString, QByteArray> copyExtras;   // more types Copy writes next to the plain text
    std::function<QString(const QString&)> copyTransform; // what Copy makes of the selected text
    bool pasteLands = true;
    bool pasteTakes = true; // Paste takes the clipboard's text (counted where the clipboard counts takes)
    std::optional<qint32> pid; // its program's process, by which it takes the clipboard; untold unless set
    std::function<QString(const QString&)> pasteTransform; // what the box makes of pasted text
    bool arrowCollapses = true;
    std::optional<qint64> arrowLandsAt;     // where the right arrow leaves the caret; the selection's end if unset
    std::function<void(BoxKey)> afterKey;   // runs after the box handled a key
    CancelToken insertion;                  // what nextInsertion hands out; a test cancels it to tell one
    int insertionAsks = 0;

private:
    void insert(const QString& pasted);
};

} // namespace mendra::fakes
