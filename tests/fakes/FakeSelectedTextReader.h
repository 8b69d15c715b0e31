/*
 * Stands in for reading the selection: both overloads log a call of the same shape, then pick one
 * of two preset results by strategy alone, so a test sets the results first and compares the log
 * afterwards.
 */
#pragma once
#include "capture/SelectedTextReader.h"

#include <vector>

namespace mendra::fakes {

// Answers the accessibility read and the copying read as scripted, and records every call.
class FakeSelectedTextReader final : public SelectedTextReader {
public:
    struct Call {
        QList<SelectedTextStrategy> strategies;
        std::optional<QString> bundleID;
        bool operator==(const Call&) const = default;
    };

    QCoro::Task<SelectedTextRead> selectedText(SelectedTextStrategy strategy,
                                               std::optional<QString> bundleID) override
    {
        calls.push_back({{strategy}, std::move(bundleID)});
        co_return strategy == SelectedTextStrategy::accessibility ? accessible : copied;
    }
    QCoro::Task<SelectedTextRead> selectedText(QList<SelectedTextStrategy> strategies) override
    {
        // Must be worked out before the list is moved into the log. Only a list holding
        // accessibility alone gets the accessible result; an empty or longer list gets the copied
        // one.
        const bool accessibleOnly = strategies == QList<SelectedTextStrategy>{SelectedTextStrategy::accessibility};
        calls.push_back({std::move(strategies), std::nullopt});
        co_return accessibleOnly ? accessible : copied;
    }

    SelectedTextRead accessible = std::optional<QString>();
    SelectedTextRead copied = std::optional<QString>();
    std::vector<Call> calls;
};

} // namespace mendra::fakes
