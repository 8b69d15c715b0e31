#pragma once
#include "fakes/FakeFocusSystem.h"
#include "fakes/FakeProbeNode.h"
#include "probe/ProbeRig.h"
#include "support/PasteRig.h"

namespace mendra::fakes {

// A scripted application for the probe: an editor's text box wired to a clipboard that copies on a posted Copy
// (PasteRig), the focus system that finds it in front, its accessibility node with a parent and children, a
// clock that moves with the sleeps, and the modifier keys. A canary text is planted wherever a leak could come
// from: the box's text and labels, the tree's titles, descriptions, classes and identifiers, and the user's
// clipboard.
struct ProbeApplication : PasteRig {
    static inline const QString canary = QStringLiteral("qzxjvk-ЖЩЮ-☃-7f3a9c");
    static constexpr qint32 pid = 4242;

    ProbeApplication();

    // The rig a live probe would get, over these fakes.
    ProbeRig rig();

    // A Copy of the box also puts rich formats on the clipboard, each carrying the canary.
    void copiesRichText();

    std::shared_ptr<FakeFocusSystem> system = std::make_shared<FakeFocusSystem>();
    std::shared_ptr<FakeProbeNode> parent = std::make_shared<FakeProbeNode>();
    std::shared_ptr<FakeProbeNode> node;
    bool withNode = true;
    std::function<bool(int)> modifiersHeld = [](int) { return false; }; // with the check's number, from 1
    int modifierChecks = 0;
    std::optional<bool> switchState;
    double clockOffset = 0;       // added to the sleeps' total
    std::function<double()> clock; // in place of the sleeps' total when set
    ProbeApp app = ProbeApp::make(QStringLiteral("org.example.Editor"), QStringLiteral("3.1"), false,
                                  QStringLiteral("12.5.0"), QStringLiteral("1.0.0"), std::nullopt);
};

} // namespace mendra::fakes
