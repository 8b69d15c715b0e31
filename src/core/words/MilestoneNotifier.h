#pragma once
#include <QString>

#include <optional>

namespace mendra {

// Posts the streak milestone notices the user asked for.
class MilestoneNotifier {
public:
    virtual ~MilestoneNotifier() = default;

    // Asks the notification service whether notices may be shown, and logs the answer with the install logger.
    virtual void requestPermission() = 0;
    // Shows `text` at once under the product's name. Never reports failure; a service that declines drops it.
    virtual void post(const QString& text) = 0;

    // "milestone-" and a decimal hash of the text: one notice per text.
    static QString identifier(const QString& text);
    // The log line of a permission answer; `error` is nothing when there was none.
    static QString permissionLine(bool granted, const std::optional<QString>& error);
};

} // namespace mendra
