#pragma once
#include "fix/SelectionReader.h"

#include <deque>

namespace mendra::fakes {

// Answers each read with the next scripted result, then with "nothing selected". Implements only the
// application-less form, so the other form runs through SelectionReader's default.
class FakeSelectionReader final : public SelectionReader {
public:
    using SelectionReader::readSelection;

    QCoro::Task<SelectionRead> readSelection() override
    {
        ++reads;
        if (results.empty())
            co_return SelectionRead(std::nullopt);
        SelectionRead next = std::move(results.front());
        results.pop_front();
        co_return next;
    }

    std::deque<SelectionRead> results;
    int reads = 0;
};

} // namespace mendra::fakes
