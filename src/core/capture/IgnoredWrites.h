#pragma once
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace mendra {

// The programs whose text boxes keep their text when it is set over the accessibility interface, whatever they
// answer: their fixes go through the clipboard instead. Every program of a toolkit known to do this is one (see
// RouteTables); any other is remembered once one of its boxes was seen doing it, for this run only. A program is
// its toolkit and the class of its windows. GUI thread only.
class IgnoredWrites {
public:
    struct Program {
        QString toolkit; // as the accessibility interface names it: "GTK", "Qt", "Gecko", ...
        std::optional<QString> windowClass;
        bool operator==(const Program&) const = default;
    };

    bool ignores(const Program& program) const;
    void remember(const Program& program);

private:
    static std::pair<QString, QString> keyOf(const Program& program);

    QSet<std::pair<QString, QString>> remembered_;
};

} // namespace mendra
