#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace mendra {

// A practice sentence with its typos and its fixed form, offered by the setup and Home practice boxes.
class TrySample {
public:
    enum Value { en, nl };

    constexpr TrySample(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<TrySample, 2> allCases() { return {en, nl}; }
    static std::optional<TrySample> fromRaw(const QString& raw);
    QString rawValue() const;

    // The sentence with its typos.
    QString text() const;
    QString fixed() const;
    // The misspelt words, in order.
    QStringList typos() const;
    // The language chip's label.
    QString chip() const;

    // English always; Dutch too when any preferred language is Dutch.
    static QList<TrySample> offered(const QStringList& preferredLanguages);

private:
    Value value_;
};

inline size_t qHash(TrySample sample, size_t seed = 0) noexcept
{
    return seed ^ static_cast<size_t>(TrySample::Value(sample));
}

} // namespace mendra
