/*
 * Fills a fake application with one recognisable text and offers it as a ProbeRig, so a test can
 * probe it and search the outcome for that text. The constructor plants the text in the box,
 * clipboard and accessibility tree, rig() joins these fakes through callbacks, and
 * copiesRichText() extends what a Copy delivers. Some callbacks read this object when called, so
 * it must outlive the rig.
 */
#include "support/ProbeApplication.h"

#include "capture/ChromiumCustomData.h"

namespace mendra::fakes {

ProbeApplication::ProbeApplication()
    : PasteRig(QStringLiteral("Dear Ann, ") + canary + QStringLiteral(" see you"), TextSpan{3, 0})
{
    field->labelList = QStringList{canary, QStringLiteral("Message body ") + canary};
    // The user's clipboard holds the canary too, under a type named after it.
    store->items = {{{FakePasteboardStore::plainType, canary.toUtf8()},
                     {QStringLiteral("public.html"), (QStringLiteral("<b>") + canary + QStringLiteral("</b>")).toUtf8()},
                     {canary, canary.toUtf8()}}};
    system->front = pid;
    system->element = field;

    parent->roleName = QStringLiteral("qzxjvk");
    parent->title = canary;
    parent->description = canary;
    parent->classes = QStringList{QStringLiteral("gmail_quote"), canary};
    parent->identifier = canary;
    node = parent->addChild(QStringLiteral("AXTextArea"));
    node->description = canary;
    node->title = canary;
    node->value = field->text;
    node->classes = QStringList{canary, QStringLiteral("ProseMirror")};
    node->identifier = canary;
    node->attributes = QStringList{QStringLiteral("AXSelectedTextRange"), canary};
    node->settable = {{QStringLiteral("AXValue"), true}, {QStringLiteral("AXSelectedText"), true}};
    auto paragraph = node->addChild(QStringLiteral("AXGroup"));
    paragraph->description = canary;
    paragraph->classes = QStringList{canary};
    paragraph->addChild(QStringLiteral("AXStaticText"))->value = canary;
    // This role starts like a real one but goes on with part of the canary; its hyphen and
    // Cyrillic letters keep it outside a pattern such as AX[A-Za-z]*.
    node->addChild(QStringLiteral("AX") + QStringLiteral("qzxjvk-ЖЩЮ"))->title = canary;
}

// The box, its node and withNode are captured as they are now, so withNode must be set before this
// call. The switch state, clock, offset and modifier check are read through this object each time
// and may change later.
ProbeRig ProbeApplication::rig()
{
    auto shown = field;
    auto tree = node;
    const bool hasNode = withNode;
    auto ticking = sleeper;
    return ProbeRig(
        pid, app, system, [this] { return switchState; },
        [shown, tree, hasNode](const std::shared_ptr<PasteFocus>& focus) -> std::shared_ptr<ProbeNode> {
            // Any focus other than the box has no node, as has the box itself when withNode was
            // false.
            return hasNode && focus == shown ? tree : nullptr;
        },
        store, keys, sleeper,
        [this, ticking] { return clock ? clock() : ticking->total() + clockOffset; },
        [this] { return modifiersHeld(++modifierChecks); }, log());
}

void ProbeApplication::copiesRichText()
{
    // One arg() call replaces every %1, so the word becomes a class, tag, attribute name, value
    // and text at once. Only the canary's ASCII letters are used, which keeps the tag and
    // attribute names well formed; the full canary is appended as text below.
    const QString html = QStringLiteral("<div class=\"%1\" data-%1=\"%1\" %1=x><%1>%1</%1><b title=\"%1\">%1</b></div>")
                             .arg(QStringLiteral("qzxjvk"));
    field->copyExtras = {
        {QStringLiteral("public.html"), (html + canary).toUtf8()},
        {ChromiumCustomData::pasteboardType,
         ChromiumCustomData::encode({{canary, canary}, {QStringLiteral("slack/texty"), canary}})},
        {canary, canary.toUtf8()},
    };
}

} // namespace mendra::fakes
