#pragma once
#include <QString>

namespace mendra {

// The outcome of reading one attribute of a box: a string value, no value (absent or unsupported), or a
// failed read (an error, a timeout, a value of another kind).
class AttributeRead {
public:
    enum class Kind { value, absent, failed };

    static AttributeRead value(QString text) { return AttributeRead(Kind::value, std::move(text)); }
    static AttributeRead absent() { return AttributeRead(Kind::absent, {}); }
    static AttributeRead failed() { return AttributeRead(Kind::failed, {}); }

    Kind kind() const { return kind_; }
    // The value read; empty for the other kinds.
    const QString& text() const { return text_; }

    bool operator==(const AttributeRead&) const = default;

private:
    AttributeRead(Kind kind, QString text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    QString text_;
};

} // namespace mendra
