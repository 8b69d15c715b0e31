#pragma once
#include "accessibility/AtspiElement.h"
#include "capture/TextOffsets.h"
#include "probe/ProbeNode.h"

#include <QSet>
#include <QVariantMap>

#include <functional>

namespace mendra {

class AtspiConnection;

// One accessible of another application as the diagnostics probe reads it, in the vocabulary of its report:
// roles and subroles from a fixed table of AT-SPI roles (never a name the application chose), lengths in UTF-16
// units whatever the toolkit counts in, the DOM class list and identifier from the object attributes a browser
// gives. Each read is one exchange with the application, bounded by the box-read messaging timeout, and gives
// nothing when it fails. The connection must outlive the node. GUI thread only.
class AtspiProbeNode final : public ProbeNode {
public:
    AtspiProbeNode(AtspiConnection& connection, AtspiElement element);

    std::optional<QString> role() override;
    std::optional<QString> subrole() override;
    // The role's name as AT-SPI spells it ("block quote", "entry"), never the application's localised one.
    std::optional<QString> roleDescription() override;
    std::optional<QStringList> domClassList() override;
    std::optional<QString> domIdentifier() override;
    std::optional<qint64> valueLength() override;
    // The length of the accessible's name, which for a window is its title: only the length is ever taken.
    std::optional<qint64> titleLength() override;
    std::optional<QStringList> attributeNames() override;
    std::optional<bool> isSettable(const QString& attribute) override;
    // Nothing above the application's own root: the desktop that holds every application is not its parent.
    std::shared_ptr<ProbeNode> parent() override;
    std::optional<qint64> childCount() override;
    // None below a node that manages its descendants (a table, a sheet, a long list): its toolkit makes each child
    // when asked, and a walk there costs it more than the walk learns.
    std::shared_ptr<ProbeNode> child(qint64 index) override;

    // The role table: the role name of an AT-SPI role, with its states for the roles whose kind they decide (a
    // text box is one line or several; a web section that is editable and focusable is a text box). Every
    // answer is one of roleNames(); nothing for the invalid role, or for states that were needed and not read.
    static std::optional<QString> axRole(int role, const std::optional<AtspiStates>& states);
    static std::optional<QString> axSubrole(int role, const QVariantMap& attributes);
    static const QSet<QString>& roleNames();
    static const QSet<QString>& subroleNames();
    // The attribute names a node with these interfaces ("Text", "EditableText", "Value", ...) and object
    // attributes offers.
    static QStringList axAttributeNames(const QStringList& interfaces, const QVariantMap& attributes);
    // The UTF-16 length of a text `count` units long: the count itself where the toolkit counts UTF-16 units,
    // else the length of the text `read` gives (a count of code points says nothing of surrogate pairs).
    static std::optional<qint64> utf16Length(OffsetUnit unit, const std::optional<qint64>& count,
                                             const std::function<std::optional<QString>()>& read);

private:
    bool usable();
    std::optional<QVariantMap> attributes();

    AtspiConnection& connection_;
    AtspiElement element_;
    std::optional<bool> mayGoBelow_;
};

} // namespace mendra
