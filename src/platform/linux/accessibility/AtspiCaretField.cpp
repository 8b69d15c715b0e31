#include "accessibility/AtspiCaretField.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "capture/CaretPolicy.h"
#include "session/FrontApplication.h"

#include <atspi/atspi.h>

namespace mendra {

namespace {

const QString textField = QStringLiteral("AXTextField");
const QString textArea = QStringLiteral("AXTextArea");

bool isTrue(const QVariant& value)
{
    return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QVariantMap caretAttributes(const QVariantMap& toolkitAttributes, const QVariantMap& defaults)
{
    QVariantMap out;
    QVariantMap font;
    QString family;
    QStringList traits;
    for (auto it = toolkitAttributes.cbegin(); it != toolkitAttributes.cend(); ++it) {
        const QString& key = it.key();
        const QString value = it.value().toString().trimmed();
        if (key == QLatin1String("family-name")) {
            family = value;
            family.remove(QLatin1Char('"'));
            font.insert(QStringLiteral("AXFontFamily"), family);
        } else if (key == QLatin1String("size")) {
            font.insert(QStringLiteral("AXFontSize"), value);
        } else if (key == QLatin1String("weight")) {
            bool numeric = false;
            const int weight = value.toInt(&numeric);
            if ((numeric && weight >= 600) || value.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0)
                traits.append(QStringLiteral("Bold"));
        } else if (key == QLatin1String("style")) {
            if (value == QLatin1String("italic") || value == QLatin1String("oblique"))
                traits.append(QStringLiteral("Italic"));
        } else if (key == QLatin1String("underline")) {
            // "error" is the squiggle of a spelling checker, not the writer's formatting.
            if (value != QLatin1String("error"))
                out.insert(QStringLiteral("AXUnderline"), value.isEmpty() || value == QLatin1String("none") ? 0 : 1);
        } else if (key == QLatin1String("strikethrough")) {
            out.insert(QStringLiteral("AXStrikethrough"), isTrue(value) ? 1 : 0);
        } else if (key == QLatin1String("rise")) {
            bool numeric = false;
            const int rise = value.toInt(&numeric);
            out.insert(QStringLiteral("AXSuperscript"), !numeric ? 1 : rise > 0 ? 1 : rise < 0 ? -1 : 0);
        } else if (key == QLatin1String("vertical-align")) {
            const bool raised = value.startsWith(QLatin1String("super"));
            const bool lowered = value.startsWith(QLatin1String("sub"));
            out.insert(QStringLiteral("AXSuperscript"), raised ? 1 : lowered ? -1 : 0);
        } else if (key == QLatin1String("bg-color")) {
            if (value != defaults.value(key).toString().trimmed())
                out.insert(QStringLiteral("AXBackgroundColor"), value);
        } else if (key == QLatin1String("fg-color")) {
            out.insert(QStringLiteral("AXForegroundColor"), value);
        } else if (key == QLatin1String("invalid") || key == QLatin1String("text-spelling")
                   || key == QLatin1String("language") || key == QLatin1String("direction")) {
            // Spelling and grammar marks (GTK, Chromium and Gecko say "invalid", LibreOffice "text-spelling"),
            // language tags and writing direction are not formatting.
            continue;
        } else {
            out.insert(key, it.value());
        }
    }
    if (!font.isEmpty() || !traits.isEmpty()) {
        // The rules read bold and italic from the font's name, as in "Sans Bold Italic".
        QStringList name;
        if (!family.isEmpty())
            name.append(family);
        name.append(traits);
        font.insert(QStringLiteral("AXFontName"), name.join(QLatin1Char(' ')));
        out.insert(QStringLiteral("AXFont"), font);
    }
    return out;
}

AtspiCaretField::AtspiCaretField(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                                 AtspiElement element, qint32 pid, std::shared_ptr<IgnoredWrites> ignoredWrites)
    : connection_(connection), focus_(focus), front_(front), text_(connection, std::move(element)), pid_(pid),
      ignoredWrites_(std::move(ignoredWrites))
{
}

bool AtspiCaretField::usable()
{
    return element() && connection_.ensureConnected();
}

AttributeRead AtspiCaretField::role()
{
    if (!usable())
        return AttributeRead::failed();
    // The states decide a text box's kind; they come with the role in the box's look.
    const AtspiElement::TextState& look = text_.look();
    const auto& role = look.role;
    if (!role)
        return AttributeRead::failed();
    switch (*role) {
    case ATSPI_ROLE_INVALID:
        return AttributeRead::absent();
    case ATSPI_ROLE_PASSWORD_TEXT:
        return AttributeRead::value(textField);
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_TEXT: {
        const auto& states = look.states;
        if (!states)
            return AttributeRead::failed();
        return AttributeRead::value(states->has(ATSPI_STATE_MULTI_LINE) ? textArea : textField);
    }
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PARAGRAPH: {
        // The root of an editable region of a web page (contenteditable), as a chat application's message
        // box is: a text box like any other. Its paragraphs are editable too, but never take the focus.
        const auto& states = look.states;
        if (!states)
            return AttributeRead::failed();
        if (states->has(ATSPI_STATE_EDITABLE) && states->has(ATSPI_STATE_FOCUSABLE))
            return AttributeRead::value(states->has(ATSPI_STATE_MULTI_LINE) ? textArea : textField);
        break;
    }
    default:
        break;
    }
    // Any other role is reported by the toolkit's own name, which no rule takes for a text box.
    gchar* name = atspi_role_get_name(AtspiRole(*role));
    const auto text = takeString(name);
    return text ? AttributeRead::value(*text) : AttributeRead::absent();
}

AttributeRead AtspiCaretField::subrole()
{
    if (!usable())
        return AttributeRead::failed();
    const AtspiElement::TextState& look = text_.look();
    if (!look.role)
        return AttributeRead::failed();
    if (*look.role == ATSPI_ROLE_PASSWORD_TEXT)
        return AttributeRead::value(QStringLiteral("AXSecureTextField"));
    // A search box has no role of its own; web content names it in its ARIA roles, or Chromium names the
    // input's type.
    const auto& attributes = look.attributes;
    if (!attributes)
        return AttributeRead::failed();
    if (attributes->value(QStringLiteral("xml-roles")).toString().split(QLatin1Char(' ')).contains(
            QLatin1String("searchbox"))
        || attributes->value(QStringLiteral("text-input-type")).toString() == QLatin1String("search"))
        return AttributeRead::value(QStringLiteral("AXSearchField"));
    return AttributeRead::absent();
}

std::optional<qint64> AtspiCaretField::characterCount()
{
    if (!usable())
        return std::nullopt;
    // The box's own count, never the length of what was read: a check of one against the other must be able to
    // fail (GTK leaves hidden text out of what it reads, but counts it).
    const std::optional<qint64> count = text_.look().count;
    if (!count || text_.unit() == OffsetUnit::utf16)
        return count;
    // More code points than the limit are more UTF-16 units too: too long, said without reading the text.
    if (*count > CaretPolicy::limit)
        return count;
    const auto value = currentValue();
    return value ? std::optional(TextOffsets::utf16Count(*value, *count, text_.unit())) : std::nullopt;
}

std::optional<bool> AtspiCaretField::valueSettable()
{
    if (!usable())
        return std::nullopt;
    const auto& states = text_.look().states;
    if (!states)
        return std::nullopt;
    return element().hasText() && states->has(ATSPI_STATE_EDITABLE) && !states->has(ATSPI_STATE_READ_ONLY);
}

std::optional<AttributedString> AtspiCaretField::attributedText(TextSpan span)
{
    if (!usable() || span.location < 0 || span.length < 0)
        return std::nullopt;
    const auto attributed = text_.attributedText();
    if (!attributed)
        return std::nullopt;
    const QString& value = attributed->text;
    const auto units = TextOffsets::toUnits(value, span, text_.unit());
    if (!units)
        return std::nullopt;
    AttributedString result;
    result.text = value.sliced(span.location, span.length);
    for (const AtspiElement::Run& run : attributed->runs) {
        // Clip each run to the span, then take it to UTF-16 offsets within the span's text.
        const qint64 start = std::max(run.range.start, units->start);
        const qint64 end = std::min(run.range.end, units->end);
        if (end <= start)
            continue;
        const auto converted = TextOffsets::fromUnits(value, {start, end}, text_.unit());
        if (!converted)
            return std::nullopt;
        QVariantMap attributes = caretAttributes(run.attributes, attributed->defaults);
        if (attributes.isEmpty())
            continue;
        result.runs.append({{converted->location - span.location, converted->length}, std::move(attributes)});
    }
    return result;
}

std::optional<QStringList> AtspiCaretField::labels()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto description = element().description();
    const auto name = element().name();
    const auto labelledBy = element().labelledByNames();
    const auto& attributes = text_.look().attributes;
    if (!description || !name || !labelledBy || !attributes)
        return std::nullopt;
    QStringList labels;
    auto add = [&labels](const QString& text) {
        if (!text.isEmpty())
            labels.append(text);
    };
    add(*description);
    add(*name);
    for (const QString& label : *labelledBy)
        add(label);
    add(attributes->value(QStringLiteral("placeholder-text")).toString());
    add(attributes->value(QStringLiteral("id")).toString());
    const QStringList classes = attributes->value(QStringLiteral("class")).toString().split(
        QLatin1Char(' '), Qt::SkipEmptyParts);
    labels.append(classes);
    return labels;
}

bool AtspiCaretField::secureInputEnabled()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiFocus::Focused focused = focus_.focused();
    return focused.element && focused.readRole() == ATSPI_ROLE_PASSWORD_TEXT;
}

std::optional<QString> AtspiCaretField::currentValue()
{
    std::optional<QString> value = text_.currentValue();
    if (written_) {
        // The first read after a write: a box that still shows what it showed before kept the write out.
        if (value && beforeWrite_ && *value == *beforeWrite_ && *value != *written_)
            rememberIgnoredWrite();
        written_.reset();
        beforeWrite_.reset();
    }
    lastValue_ = value;
    return value;
}

ValueWrite AtspiCaretField::setValue(const QString& value)
{
    if (!usable())
        return ValueWrite::refused;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    beforeWrite_ = lastValue_;
    written_ = value;
    return text_.change(AtspiBoxLooks::textParts, AtspiElement::Change::contents(value));
}

void AtspiCaretField::rememberIgnoredWrite()
{
    if (!ignoredWrites_ || !usable())
        return;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto toolkit = element().toolkit();
    if (!toolkit)
        return;
    const auto front = front_.current();
    ignoredWrites_->remember({*toolkit, front && front->pid == pid_ ? front->bundleID : std::nullopt});
}

FocusCheck AtspiCaretField::focus()
{
    const std::optional<AppIdentity> front = front_.current();
    if (!usable())
        return !front || front->pid != pid_ ? FocusCheck::moved : FocusCheck::failed;
    if (!front || front->pid != pid_)
        return FocusCheck::moved;
    const auto& states = text_.look().states;
    if (!states)
        return FocusCheck::failed;
    if (states->has(ATSPI_STATE_FOCUSED))
        return FocusCheck::same;
    // Not focused itself: the focus is elsewhere in the application when it can be found there.
    return focus_.focusedElementOf(pid_) ? FocusCheck::moved : FocusCheck::failed;
}

} // namespace mendra
