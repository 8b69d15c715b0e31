/*
 * Translates what an AT-SPI accessible says of itself into AX-style role, subrole and attribute
 * names, and into text lengths. The static functions hold the translation rules and need no
 * connection; the instance reads fetch the raw facts and pass them on. Such a read first checks
 * usable(), then holds a MessagingTimeout while it talks to the application. Nodes are linked on
 * demand: parent() and child() make a new node over the same connection, and a node keeps nothing
 * of what it read but whether a walk may go below it.
 */
#include "accessibility/AtspiProbeNode.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiTreeWalk.h"

#include <atspi/atspi.h>

#include <QHash>

#include <vector>

namespace mendra {

namespace {

using RoleTable = QHash<int, QString>;

// Roles whose name needs no state, grouped by the name they take.
const RoleTable& fixedRoles()
{
    // Built on the first call and kept for the life of the process. Grouping by name keeps the
    // source readable; the loop at the end turns it round into a lookup by role.
    static const RoleTable table = [] {
        struct Group {
            const char* name;
            std::vector<AtspiRole> roles;
        };
        const Group groups[] = {
            {"AXApplication", {ATSPI_ROLE_APPLICATION}},
            {"AXWindow",
             {ATSPI_ROLE_FRAME, ATSPI_ROLE_WINDOW, ATSPI_ROLE_DIALOG, ATSPI_ROLE_ALERT, ATSPI_ROLE_FILE_CHOOSER,
              ATSPI_ROLE_COLOR_CHOOSER, ATSPI_ROLE_FONT_CHOOSER, ATSPI_ROLE_INTERNAL_FRAME,
              ATSPI_ROLE_INPUT_METHOD_WINDOW}},
            {"AXGroup",
             {ATSPI_ROLE_PANEL, ATSPI_ROLE_FILLER, ATSPI_ROLE_FORM, ATSPI_ROLE_GROUPING, ATSPI_ROLE_LANDMARK,
              ATSPI_ROLE_ARTICLE, ATSPI_ROLE_HEADER, ATSPI_ROLE_FOOTER, ATSPI_ROLE_LIST_ITEM, ATSPI_ROLE_DEFINITION,
              ATSPI_ROLE_COMMENT, ATSPI_ROLE_PAGE, ATSPI_ROLE_REDUNDANT_OBJECT, ATSPI_ROLE_EMBEDDED,
              ATSPI_ROLE_ROOT_PANE, ATSPI_ROLE_LAYERED_PANE, ATSPI_ROLE_GLASS_PANE, ATSPI_ROLE_OPTION_PANE,
              ATSPI_ROLE_DIRECTORY_PANE, ATSPI_ROLE_STATUS_BAR, ATSPI_ROLE_INFO_BAR, ATSPI_ROLE_NOTIFICATION,
              ATSPI_ROLE_LOG, ATSPI_ROLE_MARQUEE, ATSPI_ROLE_TIMER, ATSPI_ROLE_MATH, ATSPI_ROLE_TITLE_BAR}},
            {"AXBlockquote", {ATSPI_ROLE_BLOCK_QUOTE}},
            {"AXWebArea",
             {ATSPI_ROLE_DOCUMENT_WEB, ATSPI_ROLE_DOCUMENT_FRAME, ATSPI_ROLE_DOCUMENT_EMAIL,
              ATSPI_ROLE_HTML_CONTAINER}},
            {"AXTextArea", {ATSPI_ROLE_DOCUMENT_TEXT, ATSPI_ROLE_TERMINAL}},
            {"AXTextField", {ATSPI_ROLE_PASSWORD_TEXT, ATSPI_ROLE_EDITBAR}},
            {"AXStaticText", {ATSPI_ROLE_LABEL, ATSPI_ROLE_STATIC, ATSPI_ROLE_CAPTION, ATSPI_ROLE_ACCELERATOR_LABEL}},
            {"AXHeading", {ATSPI_ROLE_HEADING}},
            {"AXLink", {ATSPI_ROLE_LINK}},
            {"AXImage", {ATSPI_ROLE_IMAGE, ATSPI_ROLE_ICON, ATSPI_ROLE_ANIMATION, ATSPI_ROLE_IMAGE_MAP}},
            {"AXButton", {ATSPI_ROLE_PUSH_BUTTON, ATSPI_ROLE_TOGGLE_BUTTON}},
            {"AXCheckBox", {ATSPI_ROLE_CHECK_BOX}},
            {"AXRadioButton", {ATSPI_ROLE_RADIO_BUTTON, ATSPI_ROLE_PAGE_TAB}},
            {"AXComboBox", {ATSPI_ROLE_COMBO_BOX, ATSPI_ROLE_AUTOCOMPLETE}},
            {"AXList", {ATSPI_ROLE_LIST, ATSPI_ROLE_LIST_BOX, ATSPI_ROLE_DESCRIPTION_LIST}},
            {"AXTable", {ATSPI_ROLE_TABLE}},
            {"AXRow", {ATSPI_ROLE_TABLE_ROW, ATSPI_ROLE_TREE_ITEM}},
            {"AXCell",
             {ATSPI_ROLE_TABLE_CELL, ATSPI_ROLE_COLUMN_HEADER, ATSPI_ROLE_ROW_HEADER,
              ATSPI_ROLE_TABLE_COLUMN_HEADER, ATSPI_ROLE_TABLE_ROW_HEADER}},
            {"AXOutline", {ATSPI_ROLE_TREE, ATSPI_ROLE_TREE_TABLE}},
            {"AXTabGroup", {ATSPI_ROLE_PAGE_TAB_LIST}},
            {"AXScrollArea", {ATSPI_ROLE_SCROLL_PANE, ATSPI_ROLE_VIEWPORT}},
            {"AXScrollBar", {ATSPI_ROLE_SCROLL_BAR}},
            {"AXSplitGroup", {ATSPI_ROLE_SPLIT_PANE}},
            {"AXSplitter", {ATSPI_ROLE_SEPARATOR}},
            {"AXToolbar", {ATSPI_ROLE_TOOL_BAR}},
            {"AXMenuBar", {ATSPI_ROLE_MENU_BAR}},
            {"AXMenu", {ATSPI_ROLE_MENU, ATSPI_ROLE_POPUP_MENU}},
            {"AXMenuItem",
             {ATSPI_ROLE_MENU_ITEM, ATSPI_ROLE_CHECK_MENU_ITEM, ATSPI_ROLE_RADIO_MENU_ITEM,
              ATSPI_ROLE_TEAROFF_MENU_ITEM}},
            {"AXSlider", {ATSPI_ROLE_SLIDER, ATSPI_ROLE_DIAL}},
            {"AXIncrementor", {ATSPI_ROLE_SPIN_BUTTON}},
            {"AXProgressIndicator", {ATSPI_ROLE_PROGRESS_BAR}},
            {"AXLevelIndicator", {ATSPI_ROLE_LEVEL_BAR, ATSPI_ROLE_RATING}},
            {"AXHelpTag", {ATSPI_ROLE_TOOL_TIP}},
            {"AXDateField", {ATSPI_ROLE_DATE_EDITOR, ATSPI_ROLE_CALENDAR}},
            {"AXRuler", {ATSPI_ROLE_RULER}},
            {"AXLayoutArea", {ATSPI_ROLE_CANVAS, ATSPI_ROLE_DRAWING_AREA, ATSPI_ROLE_CHART}},
        };
        RoleTable t;
        // A role listed under two names would keep the later one, because insert replaces an
        // existing entry.
        for (const auto& [name, roles] : groups)
            for (AtspiRole role : roles)
                t.insert(role, QString::fromLatin1(name));
        return t;
    }();
    return table;
}

// Shared by the table lookups, the state-dependent cases and the name sets, so that an answer and
// its entry in a set cannot differ in spelling.
const QString textField = QStringLiteral("AXTextField");
const QString textArea = QStringLiteral("AXTextArea");
const QString group = QStringLiteral("AXGroup");
const QString unknown = QStringLiteral("AXUnknown");
const QString secureTextField = QStringLiteral("AXSecureTextField");
const QString searchField = QStringLiteral("AXSearchField");

// The interface names libatspi lists.
const QString textInterface = QStringLiteral("Text");
const QString valueInterface = QStringLiteral("Value");

// The object attributes of web content that hold the element's class names and identifier.
const QString classAttribute = QStringLiteral("class");
const QString idAttribute = QStringLiteral("id");

// Gives nothing when the library returns no array, which differs from an empty list: the first is
// a failed read, the second an accessible without interfaces.
std::optional<QStringList> interfacesOf(const AtspiElement& element)
{
    GArray* names = atspi_accessible_get_interfaces(element.get());
    if (!names)
        return std::nullopt;
    QStringList list;
    for (guint i = 0; i < names->len; ++i)
        if (const gchar* name = g_array_index(names, gchar*, i))
            list.append(QString::fromUtf8(name));
    // The array holds pointers to separately allocated strings. Freeing the array releases only
    // its own storage, so the strings go first; they were already copied into the list.
    for (guint i = 0; i < names->len; ++i)
        g_free(g_array_index(names, gchar*, i));
    g_array_free(names, TRUE);
    return list;
}

} // namespace

AtspiProbeNode::AtspiProbeNode(AtspiConnection& connection, AtspiElement element)
    : connection_(connection), element_(std::move(element))
{
}

// Roles whose kind depends on states are decided here, the others by fixedRoles(). An entry with
// the multi-line state gives AXTextArea, without it AXTextField. A role that is in neither place,
// such as one a newer library adds, gives AXUnknown.
std::optional<QString> AtspiProbeNode::axRole(int role, const std::optional<AtspiStates>& states)
{
    switch (role) {
    case ATSPI_ROLE_INVALID:
        return std::nullopt;
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_TEXT:
        // Without the states one line cannot be told from several, so there is no answer instead
        // of a guess.
        if (!states)
            return std::nullopt;
        return states->has(ATSPI_STATE_MULTI_LINE) ? textArea : textField;
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PARAGRAPH:
        // The root of an editable region of a page (contenteditable) is a text box; its paragraphs, editable
        // too, never take the focus.
        if (!states)
            return std::nullopt;
        // Both states are needed: a paragraph that is editable but not focusable falls through to
        // AXGroup, while a section with both is a text field or, if multi-line, a text area.
        if (states->has(ATSPI_STATE_EDITABLE) && states->has(ATSPI_STATE_FOCUSABLE))
            return states->has(ATSPI_STATE_MULTI_LINE) ? textArea : textField;
        return group;
    default:
        return fixedRoles().value(role, unknown);
    }
}

// The role is looked at first and the attributes only when it settles nothing, so a toggle button
// stays AXToggle whatever its attributes say. The ARIA roles are compared as whole words: "textbox
// searchbox" matches, "mysearchbox" does not. An empty map is fine and leaves only the answers
// that come from the role.
std::optional<QString> AtspiProbeNode::axSubrole(int role, const QVariantMap& attributes)
{
    switch (role) {
    case ATSPI_ROLE_PASSWORD_TEXT:
        return secureTextField;
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
        return QStringLiteral("AXDialog");
    case ATSPI_ROLE_TOGGLE_BUTTON:
        return QStringLiteral("AXToggle");
    case ATSPI_ROLE_PAGE_TAB:
        return QStringLiteral("AXTabButton");
    case ATSPI_ROLE_TREE_ITEM:
        return QStringLiteral("AXOutlineRow");
    default:
        break;
    }
    // A search box has no role of its own: web content names it in its ARIA roles, or Chromium the input's type.
    if (attributes.value(QStringLiteral("xml-roles")).toString().split(QLatin1Char(' ')).contains(
            QLatin1String("searchbox"))
        || attributes.value(QStringLiteral("text-input-type")).toString() == QLatin1String("search"))
        return searchField;
    return std::nullopt;
}

// The closed set of answers axRole() can give. AXUnknown is the fallback and stands in no group of
// the table, so it has to be added by hand; names that occur more than once fold together in the
// set.
const QSet<QString>& AtspiProbeNode::roleNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> all{textField, textArea, group, unknown};
        for (const QString& name : fixedRoles())
            all.insert(name);
        return all;
    }();
    return names;
}

// Kept by hand beside axSubrole(): a subrole added there has to be added here too, or the set no
// longer covers its answers.
const QSet<QString>& AtspiProbeNode::subroleNames()
{
    static const QSet<QString> names = {secureTextField,
                                        searchField,
                                        QStringLiteral("AXDialog"),
                                        QStringLiteral("AXToggle"),
                                        QStringLiteral("AXTabButton"),
                                        QStringLiteral("AXOutlineRow")};
    return names;
}

// Starts from eight names that hold for every node and adds those its interfaces and attributes
// call for. With both Text and Value and no web attributes the list has 17 names: 8, then AXValue
// once, 6 for text and 2 for the range limits.
QStringList AtspiProbeNode::axAttributeNames(const QStringList& interfaces, const QVariantMap& attributes)
{
    QStringList names = {QStringLiteral("AXRole"),   QStringLiteral("AXRoleDescription"),
                         QStringLiteral("AXTitle"),  QStringLiteral("AXDescription"),
                         QStringLiteral("AXParent"), QStringLiteral("AXChildren"),
                         QStringLiteral("AXEnabled"), QStringLiteral("AXFocused")};
    const bool text = interfaces.contains(textInterface);
    // One test for both interfaces, so that a node with the two of them does not list AXValue
    // twice.
    if (text || interfaces.contains(valueInterface))
        names.append(QStringLiteral("AXValue"));
    if (text)
        names.append({QStringLiteral("AXNumberOfCharacters"), QStringLiteral("AXSelectedText"),
                      QStringLiteral("AXSelectedTextRange"), QStringLiteral("AXVisibleCharacterRange"),
                      QStringLiteral("AXStringForRange"), QStringLiteral("AXAttributedStringForRange")});
    if (interfaces.contains(valueInterface))
        names.append({QStringLiteral("AXMinValue"), QStringLiteral("AXMaxValue")});
    // Presence counts, not content: an empty class attribute still lists the name.
    if (attributes.contains(classAttribute))
        names.append(QStringLiteral("AXDOMClassList"));
    if (attributes.contains(idAttribute))
        names.append(QStringLiteral("AXDOMIdentifier"));
    return names;
}

std::optional<qint64> AtspiProbeNode::utf16Length(OffsetUnit unit, const std::optional<qint64>& count,
                                                  const std::function<std::optional<QString>()>& read)
{
    // A negative count is treated as a failed read, like a missing one.
    if (!count || *count < 0)
        return std::nullopt;
    // The whole text is fetched only when it must be. Zero is zero in either unit, so an empty box
    // costs no further read.
    if (unit == OffsetUnit::utf16 || *count == 0)
        return count;
    // For a toolkit that counts code points, a letter followed by one emoji outside the basic
    // plane has a count of 2, but the QString read here has size 3.
    const auto text = read();
    return text ? std::optional<qint64>(text->size()) : std::nullopt;
}

// Has to come before any use of element_, which may be empty. It also gives the connection a
// chance to be set up before the read.
bool AtspiProbeNode::usable()
{
    return element_ && connection_.ensureConnected();
}

std::optional<QVariantMap> AtspiProbeNode::attributes()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    return element_.attributes();
}

std::optional<QString> AtspiProbeNode::role()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // Role and states are asked for together. Missing states are passed on as they are, since
    // axRole() needs them for a few roles only.
    const AtspiElement::Look look = element_.look(AtspiElement::lookRole | AtspiElement::lookStates);
    return look.role ? axRole(*look.role, look.states) : std::nullopt;
}

std::optional<QString> AtspiProbeNode::subrole()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement::Look look = element_.look(AtspiElement::lookRole | AtspiElement::lookAttributes);
    if (!look.role)
        return std::nullopt;
    // A failed attribute read counts as no attributes, so a password box still gets its subrole; a
    // search box known by its attributes alone then gets none.
    return axSubrole(*look.role, look.attributes.value_or(QVariantMap()));
}

std::optional<QString> AtspiProbeNode::roleDescription()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto role = element_.role();
    if (!role || *role == ATSPI_ROLE_INVALID)
        return std::nullopt;
    // The name comes from the library's own list of roles, and the string it returns belongs to
    // the caller, hence takeString.
    return takeString(atspi_role_get_name(AtspiRole(*role)));
}

std::optional<QStringList> AtspiProbeNode::domClassList()
{
    const auto read = attributes();
    if (!read || !read->contains(classAttribute))
        return std::nullopt;
    // Runs of spaces make no empty names: "btn  primary " gives btn and primary. A class attribute
    // that is present but empty gives an empty list, where a missing one gives nothing.
    return read->value(classAttribute).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::optional<QString> AtspiProbeNode::domIdentifier()
{
    const auto read = attributes();
    // A missing identifier and a failed read both give nothing; an identifier that is present but
    // empty comes back as an empty string.
    if (!read || !read->contains(idAttribute))
        return std::nullopt;
    return read->value(idAttribute).toString();
}

std::optional<qint64> AtspiProbeNode::valueLength()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    if (!element_.hasText())
        return std::nullopt;
    // The unit is read once and used both to judge the count and to read the text, so the two
    // cannot disagree. The lambda runs at most once, before this call returns, and so within the
    // timeout set above.
    const OffsetUnit unit = element_.unit();
    return utf16Length(unit, element_.characterCount(), [this, unit] { return element_.wholeText(unit); });
}

std::optional<qint64> AtspiProbeNode::titleLength()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto name = element_.name();
    // No unit conversion is needed, as the size of a QString is already in UTF-16 units.
    return name ? std::optional<qint64>(name->size()) : std::nullopt;
}

std::optional<QStringList> AtspiProbeNode::attributeNames()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto interfaces = interfacesOf(element_);
    const auto attributes = element_.attributes();
    // Both reads must succeed. A list built from one of them would look complete while names were
    // missing from it.
    if (!interfaces || !attributes)
        return std::nullopt;
    return axAttributeNames(*interfaces, *attributes);
}

std::optional<bool> AtspiProbeNode::isSettable(const QString& attribute)
{
    // Other attributes are turned away before any exchange with the application. The two accepted
    // names share one answer, because both depend on the text being editable.
    if (attribute != QLatin1String("AXValue") && attribute != QLatin1String("AXSelectedText"))
        return std::nullopt;
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto states = element_.states();
    if (!states)
        return std::nullopt;
    // The interface alone is not enough: the states must say editable and must not say read-only,
    // so an element that carries both states is not settable.
    return element_.hasEditableText() && states->has(ATSPI_STATE_EDITABLE) && !states->has(ATSPI_STATE_READ_ONLY);
}

std::shared_ptr<ProbeNode> AtspiProbeNode::parent()
{
    if (!usable())
        return nullptr;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    GErrorSlot error;
    // The library returns a new reference, which adopt takes over without adding another.
    AtspiElement above(GRef<AtspiAccessible>::adopt(atspi_accessible_get_parent(element_.get(), error.out())));
    // The desktop is served by the registry, not by the application.
    if (error.isSet() || !above || above.id().busName != element_.id().busName)
        return nullptr;
    return std::make_shared<AtspiProbeNode>(connection_, std::move(above));
}

std::optional<qint64> AtspiProbeNode::childCount()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    return element_.childCount();
}

// Gives no child when the states cannot be read, when the node must not be walked below, or when
// the element has none at this index; the caller cannot tell these apart.
std::shared_ptr<ProbeNode> AtspiProbeNode::child(qint64 index)
{
    if (!usable())
        return nullptr;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // Asked once per node: a walk reads a node's children one after the other.
    if (!mayGoBelow_) {
        // A failed read is not remembered, so the next call asks again. Once read, the answer
        // holds for the life of this node, even if the states change later.
        const auto states = element_.states();
        if (!states)
            return nullptr;
        mayGoBelow_ = AtspiWalkLimits::mayGoBelow(*states);
    }
    if (!*mayGoBelow_)
        return nullptr;
    AtspiElement below = element_.child(index);
    if (!below)
        return nullptr;
    return std::make_shared<AtspiProbeNode>(connection_, std::move(below));
}

} // namespace mendra
