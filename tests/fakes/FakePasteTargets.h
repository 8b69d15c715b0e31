/*
 * Stands in for two paste routes through one template, which takes its base class and answer type
 * as parameters. A test reads calls afterwards and assigns result to script another outcome; both
 * fakes start with a verified write.
 */
#pragma once
#include "capture/BoxPasteTarget.h"
#include "capture/PasteTarget.h"

#include <utility>
#include <vector>

namespace mendra::fakes {

// A paste route that answers every write with `result` and keeps the (original, fixed) pairs it was given.
template <typename Route, typename WriteResult>
class ScriptedPasteRoute : public Route {
public:
    explicit ScriptedPasteRoute(WriteResult result) : result(std::move(result)) {}

    QStringList protectedLiterals() const override { return literals; }
    QCoro::Task<WriteResult> replace(QString original, QString fixed) override
    {
        // Kept whatever result says, so a write answered as failed is listed too.
        calls.emplace_back(std::move(original), std::move(fixed));
        co_return result;
    }

    QStringList literals;
    WriteResult result;
    std::vector<std::pair<QString, QString>> calls;
};

class FakePasteTarget final : public ScriptedPasteRoute<PasteTarget, PasteWriteResult> {
public:
    FakePasteTarget() : ScriptedPasteRoute(PasteWriteResult::verified()) {}
    // Only counted: replace does not check that prepare came first.
    void prepare() override { ++prepared; }
    int prepared = 0;
};

class FakeBoxPasteTarget final : public ScriptedPasteRoute<BoxPasteTarget, BoxWriteResult> {
public:
    FakeBoxPasteTarget() : ScriptedPasteRoute(BoxWriteResult::verified) {}
};

} // namespace mendra::fakes
