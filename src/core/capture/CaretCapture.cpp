#include "capture/CaretCapture.h"

#include "words/Characters.h"

namespace mendra::CaretCapture {

namespace {

using Refusal = CaretPolicy::Refusal;

bool isCaret(const std::optional<TextSpan>& range)
{
    return range && range->length == 0;
}

} // namespace

Result capture(const std::shared_ptr<CaretField>& field)
{
    std::optional<TextSpan> range = field->selectedRange();
    if (!range)
        return Result::unavailable();
    if (range->length != 0)
        return Result::refused(Refusal::selectionChanged);

    if (const std::optional<Refusal> refusal = CaretPolicy::check(*field))
        return *refusal == Refusal::cannotCheck ? Result::unavailable() : Result::refused(*refusal);

    // The user may have selected something while the checks ran.
    range = field->selectedRange();
    if (!range)
        return Result::unavailable();
    if (range->length != 0)
        return Result::refused(Refusal::selectionChanged);

    const std::optional<qint64> count = field->characterCount();
    if (!count)
        return Result::unavailable();
    if (*count > CaretPolicy::limit)
        return Result::refused(Refusal::tooLarge);

    const std::optional<AttributedString> attributed = field->attributedText({0, *count});
    if (!attributed)
        return Result::unavailable();
    if (!CaretPolicy::isPlain(*attributed))
        return Result::refused(Refusal::formatted);

    const std::optional<QString> value = field->currentValue();
    if (!value)
        return Result::unavailable();
    if (value->size() > CaretPolicy::limit)
        return Result::refused(Refusal::tooLarge);
    if (Characters::trimmed(*value).isEmpty())
        return Result::nothingToFix();

    SelectionSnapshot snapshot(*value, field, TextSpan{0, value->size()});
    snapshot.sendGate = [field, value = *value, count = *count, text = attributed->text] {
        return gate(*field, value, count, text);
    };
    snapshot.caretWrite = [field, value = *value](const QString& fixed) { return write(*field, value, fixed); };
    return Result::captured(std::move(snapshot));
}

SelectionRead read(const std::shared_ptr<CaretField>& field)
{
    Result result = capture(field);
    switch (result.kind()) {
    case Result::Kind::captured:
        return std::optional<SelectionSnapshot>(*result.snapshot());
    case Result::Kind::nothingToFix:
        return std::optional<SelectionSnapshot>();
    case Result::Kind::unavailable:
        return SelectionRead::failure(SelectionReadError::cannotReadField);
    case Result::Kind::refused:
        break;
    }
    switch (*result.refusal()) {
    case Refusal::notText:
    case Refusal::secure:
    case Refusal::search:
    case Refusal::valueNotSettable:
        return std::optional<SelectionSnapshot>();
    case Refusal::tooLarge:
        return SelectionRead::failure(SelectionReadError::fieldTooLong);
    case Refusal::sensitive:
        return SelectionRead::failure(SelectionReadError::sensitiveField);
    case Refusal::formatted:
        return SelectionRead::failure(SelectionReadError::formattedField);
    case Refusal::selectionChanged:
        return SelectionRead::failure(SelectionReadError::selectionChanged);
    case Refusal::cannotCheck:
        break;
    }
    return SelectionRead::failure(SelectionReadError::cannotReadField);
}

SendGate gate(CaretField& field, const QString& value, qint64 count, const QString& attributedText)
{
    // A box that disagreed with itself at the capture can never be trusted to be unchanged.
    if (value.size() != count || !sameText(attributedText, value))
        return SendGate::cannotCheck;

    const std::optional<bool> sensitive = CaretPolicy::sensitivity(field);
    if (!sensitive)
        return SendGate::cannotCheck;
    if (*sensitive)
        return SendGate::sensitive;

    const std::optional<QString> current = field.currentValue();
    if (!current)
        return SendGate::cannotCheck;
    if (!sameText(*current, value))
        return SendGate::textChanged;

    const std::optional<TextSpan> range = field.selectedRange();
    if (!range)
        return SendGate::cannotCheck;
    if (range->length != 0)
        return SendGate::selectionChanged;

    return sendGateFor(field.focus());
}

CaretWriteResult write(CaretField& field, const QString& value, const QString& replacement)
{
    const std::optional<qint64> count = field.characterCount();
    if (!count)
        return CaretWriteResult::unreadable();
    if (*count > CaretPolicy::limit)
        return CaretWriteResult::tooLarge();

    const std::optional<AttributedString> attributed = field.attributedText({0, *count});
    if (!attributed || attributed->length() != *count)
        return CaretWriteResult::unreadable();
    if (!CaretPolicy::isPlain(*attributed))
        return CaretWriteResult::formatted();

    const std::optional<QString> current = field.currentValue();
    if (!current)
        return CaretWriteResult::unreadable();
    if (current->size() != *count || !sameText(*current, value))
        return CaretWriteResult::changedMeanwhile();
    if (!sameText(attributed->text, *current))
        return CaretWriteResult::unreadable();

    const std::optional<TextSpan> range = field.selectedRange();
    if (!range)
        return CaretWriteResult::unreadable();
    if (range->length != 0)
        return CaretWriteResult::selectionChanged();

    switch (field.focus()) {
    case FocusCheck::same:
        break;
    case FocusCheck::moved:
        return CaretWriteResult::changedMeanwhile();
    case FocusCheck::failed:
        return CaretWriteResult::unreadable();
    }

    // Judged by what the box holds, not by this answer; one left unanswered may land later (see
    // SelectionValueWrite).
    if (field.setValue(replacement) == ValueWrite::unanswered)
        return CaretWriteResult::unconfirmed();
    const std::optional<QString> readBack = field.currentValue();
    if (!readBack)
        return CaretWriteResult::readBackFailed();

    if (sameText(*readBack, replacement)) {
        const TextSpan fix{0, replacement.size()};
        if (isCaret(field.selectedRange()))
            return CaretWriteResult::confirmed(fix);
        // Some boxes select the whole new value: put the caret at its end, then look again.
        field.setSelectedRange({readBack->size(), 0});
        return isCaret(field.selectedRange()) ? CaretWriteResult::confirmed(fix)
                                              : CaretWriteResult::confirmedButSelected(fix);
    }
    return sameText(*readBack, *current) ? CaretWriteResult::notWritten() : CaretWriteResult::unconfirmed();
}

} // namespace mendra::CaretCapture
