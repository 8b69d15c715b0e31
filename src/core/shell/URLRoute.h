#pragma once
#include <QString>

#include <optional>

namespace mendra {

// Where a URL of the program's own scheme leads: "mendra://settings" and "mendra://welcome".
class URLRoute {
public:
    enum Value { settings, welcome };

    static constexpr QLatin1StringView scheme{"mendra"};

    constexpr URLRoute(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Nothing for a text that is no valid URL, a scheme other than exactly "mendra", or another host.
    static std::optional<URLRoute> of(const QString& text);

private:
    Value value_;
};

} // namespace mendra
