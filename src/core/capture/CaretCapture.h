#pragma once
#include "capture/CaretField.h"
#include "capture/CaretPolicy.h"
#include "capture/CaretWriteResult.h"
#include "capture/SendGate.h"
#include "fix/SelectionReader.h"
#include "fix/SelectionSnapshot.h"

#include <memory>
#include <optional>

namespace mendra {

// Fixing a whole box when only a caret is set: read it, refuse what must not leave the machine, check it again
// just before the request, and write the fix over it.
namespace CaretCapture {

class Result {
public:
    enum class Kind { captured, refused, nothingToFix, unavailable };

    static Result captured(SelectionSnapshot snapshot) { return Result(Kind::captured, std::move(snapshot), {}); }
    static Result refused(CaretPolicy::Refusal refusal) { return Result(Kind::refused, std::nullopt, refusal); }
    static Result nothingToFix() { return Result(Kind::nothingToFix, std::nullopt, {}); }
    static Result unavailable() { return Result(Kind::unavailable, std::nullopt, {}); }

    Kind kind() const { return kind_; }
    // Set for `captured` only.
    const std::optional<SelectionSnapshot>& snapshot() const { return snapshot_; }
    // Set for `refused` only.
    std::optional<CaretPolicy::Refusal> refusal() const { return refusal_; }

private:
    Result(Kind kind, std::optional<SelectionSnapshot> snapshot, std::optional<CaretPolicy::Refusal> refusal)
        : kind_(kind), snapshot_(std::move(snapshot)), refusal_(refusal)
    {
    }
    Kind kind_;
    std::optional<SelectionSnapshot> snapshot_;
    std::optional<CaretPolicy::Refusal> refusal_;
};

// The box's whole value with its gate and write routes, or the refusal. The snapshot's closures hold the field.
Result capture(const std::shared_ptr<CaretField>& field);
// `capture` as a selection read: boxes that are not offered for a whole-box fix give nothing, the other
// refusals fail with the matching read error.
SelectionRead read(const std::shared_ptr<CaretField>& field);

// Whether the captured box still holds `value`, unselected, focused and not secret.
SendGate gate(CaretField& field, const QString& value, qint64 count, const QString& attributedText);
// Checks the box as `gate` does, replaces its value with `replacement` and judges the write by reading back.
CaretWriteResult write(CaretField& field, const QString& value, const QString& replacement);

} // namespace CaretCapture
} // namespace mendra
