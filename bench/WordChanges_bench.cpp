/*
 * Times two comparisons of about 4000 characters of text with an edited copy: the list of edits
 * and the count of changed words. The word list, its joined text and the edited copy are built
 * from fixed seeds before the timed loop, so repeated runs on one standard library measure the
 * same input.
 */
#include "words/TextDiff.h"
#include "words/WordChanges.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

using namespace mendra;

namespace {

// About 4000 characters of prose-like words.
QStringList proseWords(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(2, 9);
    QStringList words;
    qsizetype size = 0;
    while (size < 4000) {
        QString w;
        for (int k = length(rng); k > 0; --k)
            w += QChar(letter(rng));
        // The extra 1 stands for the space join() will add. The joined text has one space fewer
        // than words, so it is 3999 to 4008 characters long.
        size += w.size() + 1;
        words << w;
    }
    return words;
}

// Heavy edits: `percent` of the words changed, some dropped, some inserted.
QString edited(QStringList words, int percent)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> roll(0, 99);
    QStringList out;
    for (QString& w : words) {
        const int r = roll(rng);
        // For percent 50, 50 / 3 is 16: rolls 0 to 15 drop the word, 16 to 49 change its first
        // letter, 50 to 99 keep it.
        if (r < percent / 3)
            continue; // dropped
        // A word already starting with x gets y, so the change is real.
        if (r < percent)
            w[0] = w[0] == u'x' ? u'y' : u'x';
        out << w;
        if (roll(rng) < percent / 3)
            out << QStringLiteral("inserted");
    }
    return out.join(u' ');
}

void BM_WordChangesEdits(benchmark::State& state)
{
    const QStringList words = proseWords(1);
    const QString before = words.join(u' ');
    const QString fixed = edited(words, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WordChanges::edits(before, fixed));
}
BENCHMARK(BM_WordChangesEdits)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ChangedWordCount(benchmark::State& state)
{
    const QStringList words = proseWords(2);
    const QString before = words.join(u' ');
    const QString fixed = edited(words, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextDiff::changedWordCount(before, fixed));
}
BENCHMARK(BM_ChangedWordCount)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
