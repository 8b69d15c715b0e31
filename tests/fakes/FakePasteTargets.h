#pragma once
#include "capture/BoxPasteTarget.h"
#include "capture/PasteTarget.h"

#include <utility>
#include <vector>

namespace mendra::fakes {

// A paste route that answers every write with `result` and keeps the (original, fixed) pairs it was given.
class FakePasteTarget final : public PasteTarget {
public:
    QStringList protectedLiterals() const override { return literals; }
    QCoro::Task<PasteWriteResult> replace(QString original, QString fixed) override
    {
        calls.emplace_back(std::move(original), std::move(fixed));
        co_return result;
    }

    QStringList literals;
    PasteWriteResult result = PasteWriteResult::verified();
    std::vector<std::pair<QString, QString>> calls;
};

// The same for the whole-box paste route.
class FakeBoxPasteTarget final : public BoxPasteTarget {
public:
    QStringList protectedLiterals() const override { return literals; }
    QCoro::Task<BoxWriteResult> replace(QString original, QString fixed) override
    {
        calls.emplace_back(std::move(original), std::move(fixed));
        co_return result;
    }

    QStringList literals;
    BoxWriteResult result = BoxWriteResult::verified;
    std::vector<std::pair<QString, QString>> calls;
};

} // namespace mendra::fakes
