#include "words/PersonalDictionary.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

using namespace mendra;

namespace {

QString randomWord(QRandomGenerator& rng, int minLength, int maxLength)
{
    QString w;
    for (int i = int(rng.bounded(minLength, maxLength + 1)); i > 0; --i)
        w += QChar(u'a' + int(rng.bounded(26)));
    return w;
}

// Prose-like text of about `characters` characters built from a vocabulary of `distinct` words.
QString prose(QRandomGenerator& rng, int characters, int distinct)
{
    QStringList vocabulary;
    for (int i = 0; i < distinct; ++i)
        vocabulary << randomWord(rng, 2, 10);
    QString text;
    while (text.size() < characters)
        text += vocabulary[int(rng.bounded(distinct))] + (rng.bounded(8) == 0 ? u". "_qs : u" "_qs);
    return text.left(characters);
}

// A full dictionary of single words against a 4000-character text: the everyday worst case.
void BM_SelectFullDictionaryOfWords(benchmark::State& state)
{
    QRandomGenerator rng(1);
    const QString text = prose(rng, 4000, 400);
    QStringList entries;
    for (int i = 0; i < PersonalDictionary::maxEntries; ++i)
        entries << randomWord(rng, 4, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::select(entries, text, PersonalDictionary::perRequest));
}
BENCHMARK(BM_SelectFullDictionaryOfWords)->Unit(benchmark::kMillisecond);

// The same with non-Latin text and entries (Cyrillic and Greek letters, decomposed accents).
void BM_SelectFullDictionaryNonLatin(benchmark::State& state)
{
    QRandomGenerator rng(2);
    const QString letters = u"абвгдежзиклмнопрстуфхцчшщыэюяαβγδεζηθικλμνξοπρστυφχψω"_qs;
    auto word = [&](int lo, int hi) {
        QString w;
        for (int i = int(rng.bounded(lo, hi + 1)); i > 0; --i) {
            w += letters[int(rng.bounded(letters.size()))];
            if (rng.bounded(6) == 0)
                w += QChar(0x0301);
        }
        return w;
    };
    QString text;
    while (text.size() < 4000)
        text += word(2, 10) + u' ';
    QStringList entries;
    for (int i = 0; i < PersonalDictionary::maxEntries; ++i)
        entries << word(4, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::select(entries, text, PersonalDictionary::perRequest));
}
BENCHMARK(BM_SelectFullDictionaryNonLatin)->Unit(benchmark::kMillisecond);

// Two-word names against the same text.
void BM_SelectFullDictionaryOfPhrases(benchmark::State& state)
{
    QRandomGenerator rng(3);
    const QString text = prose(rng, 4000, 400);
    QStringList entries;
    for (int i = 0; i < PersonalDictionary::maxEntries; ++i)
        entries << randomWord(rng, 3, 8) + u' ' + randomWord(rng, 3, 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::select(entries, text, PersonalDictionary::perRequest));
}
BENCHMARK(BM_SelectFullDictionaryOfPhrases)->Unit(benchmark::kMillisecond);

// Constructed worst case: long near-identical entries against long near-identical tokens, where
// every pair passes the length test and the distance runs to its last row.
void BM_SelectAdversarialLongEntries(benchmark::State& state)
{
    QRandomGenerator rng(4);
    const QString base(64, u'a');
    QString text;
    for (int i = 0; i < 61; ++i) {
        QString t = base;
        t[int(rng.bounded(64))] = u'b';
        text += t + u' ';
    }
    QStringList entries;
    for (int i = 0; i < PersonalDictionary::maxEntries; ++i) {
        QString e = base;
        e[int(rng.bounded(64))] = u'c';
        e[int(rng.bounded(64))] = u'd';
        e[int(rng.bounded(64))] = u'e';
        entries << e;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::select(entries, text, PersonalDictionary::perRequest));
}
BENCHMARK(BM_SelectAdversarialLongEntries)->Unit(benchmark::kMillisecond);

// Constructed worst case for phrases: entries of 32 one-letter words against a text of 2000
// one-letter words, so that every window of 32 tokens is a distinct candidate.
void BM_SelectAdversarialLongPhrases(benchmark::State& state)
{
    QRandomGenerator rng(5);
    auto letters = [&](int n) {
        QStringList words;
        for (int i = 0; i < n; ++i)
            words << QString(QChar(u'a' + int(rng.bounded(4))));
        return words.join(u' ');
    };
    const QString text = letters(2000);
    QStringList entries;
    for (int i = 0; i < PersonalDictionary::maxEntries; ++i)
        entries << letters(32);
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::select(entries, text, PersonalDictionary::perRequest));
}
BENCHMARK(BM_SelectAdversarialLongPhrases)->Unit(benchmark::kMillisecond);

void BM_Damerau(benchmark::State& state)
{
    const QString a = u"accommodation"_qs, b = u"acommodatoin"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonalDictionary::damerau(a, b, 2));
}
BENCHMARK(BM_Damerau);

} // namespace
