#pragma once
#include <QCoroTask>

#include <optional>
#include <utility>

namespace mendra::fakes {

// QCoro::waitFor for results that have no default constructor (Result, PipelineOutcome, ...): runs the event
// loop until `task` has finished and returns its result.
template <typename T>
T awaitResult(QCoro::Task<T> task)
{
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(inner); };
    return *QCoro::waitFor(wrapped(std::move(task)));
}

} // namespace mendra::fakes
