#include "words/CharDiff.h"
#include "words/Characters.h"
#include "words/ProtectedTokens.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace mendra;

namespace {

constexpr int textLength = 4000;

// Prose-like text of `length` characters: words of 2 to 9 letters, spaces, some punctuation.
QString prose(unsigned seed, int length)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> word(2, 9);
    std::uniform_int_distribution<int> punct(0, 9);
    QString out;
    while (out.size() < length) {
        for (int k = word(rng); k > 0; --k)
            out += QChar(letter(rng));
        out += punct(rng) == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    out.truncate(length);
    return out;
}

// The same text with `edits` scattered one-letter changes.
QString touchedUp(QString text, int edits)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<qsizetype> at(0, text.size() - 1);
    for (int k = 0; k < edits; ++k)
        text[at(rng)] = u'#';
    return text;
}

std::vector<int> ids(CharacterIds& interner, const QString& s) { return interner.ids(s); }

void hunksOnIds(benchmark::State& state, const QString& a, const QString& b)
{
    CharacterIds interner;
    const std::vector<int> ia = ids(interner, a);
    const std::vector<int> ib = ids(interner, b);
    for (auto _ : state)
        benchmark::DoNotOptimize(CharDiff::hunks(ia, ib));
}

void BM_HunksNearIdentical(benchmark::State& state)
{
    const QString a = prose(1, textLength);
    hunksOnIds(state, a, touchedUp(a, int(state.range(0))));
}
BENCHMARK(BM_HunksNearIdentical)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// Nothing in common worth keeping: the search runs all 601 rounds and falls back to one hunk.
void BM_HunksVeryDifferent(benchmark::State& state)
{
    hunksOnIds(state, prose(1, textLength), prose(2, textLength));
}
BENCHMARK(BM_HunksVeryDifferent)->Unit(benchmark::kMicrosecond);

// The whole guard on a chat message with code, links, mentions and emoji codes.
void BM_KeepChatMessage(benchmark::State& state)
{
    QString original;
    for (int k = 0; original.size() < textLength; ++k)
        original += QStringLiteral("teh build @ops-team broke on `make chek`, see https://ci.example.com/run/%1 :fire: ")
                        .arg(k);
    original.truncate(textLength);
    QString fixed = original;
    fixed.replace(QStringLiteral("teh"), QStringLiteral("the"));
    fixed.replace(QStringLiteral("chek"), QStringLiteral("check"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtectedTokens::guard(original, fixed, {}));
}
BENCHMARK(BM_KeepChatMessage)->Unit(benchmark::kMicrosecond);

} // namespace
