#pragma once
#include <QByteArray>
#include <QVariant>

#include <optional>

namespace mendra::TypedJson {

// JSON text <-> preference values, keeping the integer/double distinction that QJsonDocument loses
// (it reads 2.0 back as an integer): a number written with a fraction or an exponent is a double,
// one without is an integer when it fits 64 bits. null reads as absent (dropped from arrays and objects).
std::optional<QVariant> parse(const QByteArray& text);
QByteArray write(const QVariant& value, int indent = 0);

} // namespace mendra::TypedJson
