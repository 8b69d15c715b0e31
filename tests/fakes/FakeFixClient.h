#pragma once
#include "fix/FixClient.h"
#include "support/Sleeper.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace mendra::fakes {

// A FixClient that records every call and answers from a script. Without a script it answers the text unchanged
// ("changed" false). With a sleeper it waits `delayMs` on it before answering (ManualClockSleeper lets a test
// hold a request in flight); a cancelled wait answers at once with network "cancelled".
class FakeFixClient final : public FixClient {
public:
    struct Call {
        QString text;
        FixLanguage language;
        QStringList keep;
        std::optional<FixOptions> options; // absent for the call without options
    };

    void warm() override { ++warmCount; }

    std::vector<Call> calls;
    int warmCount = 0;
    // Answers used in order, before `answer` is asked.
    std::deque<FixClientResult> script;
    std::function<FixClientResult(const Call&)> answer;
    Sleeper* sleeper = nullptr;
    int delayMs = 0;

protected:
    QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep,
                                       CancelToken cancel) override
    {
        return respond({std::move(text), language, std::move(keep), std::nullopt}, std::move(cancel));
    }
    QCoro::Task<FixClientResult> doFixWithOptions(QString text, FixLanguage language, QStringList keep,
                                                  FixOptions options, CancelToken cancel) override
    {
        return respond({std::move(text), language, std::move(keep), std::move(options)}, std::move(cancel));
    }

private:
    QCoro::Task<FixClientResult> respond(Call call, CancelToken cancel)
    {
        calls.push_back(call);
        if (sleeper)
            co_await sleeper->sleep(delayMs, cancel);
        if (cancel.isCancelled())
            co_return FixClientResult::failure(FixClientError::network(QStringLiteral("cancelled")));
        if (!script.empty()) {
            FixClientResult next = std::move(script.front());
            script.pop_front();
            co_return next;
        }
        if (answer)
            co_return answer(call);
        co_return FixResult{.fixed = call.text, .changed = false};
    }
};

} // namespace mendra::fakes
