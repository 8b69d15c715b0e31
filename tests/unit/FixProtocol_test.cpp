/*
 * Pins the contract between the fix client and its server: the strings behind the language and
 * level choices, the members of a request body, the strict decoding of answers, and the mapping of
 * failures to FixClientError. Most tests run a table of literal inputs through the static
 * functions of FixWire and FixResult, with SCOPED_TRACE naming the row that failed. The last two
 * instead await coroutines from FixClient objects: a tiny local subclass that exercises the base
 * class's defaults, and the shared fake, whose delayed answers wait on a hand-driven clock.
 */
#include "fakes/AwaitResult.h"
#include "fakes/FakeFixClient.h"
#include "fakes/TestSleepers.h"
#include "fix/FixClient.h"
#include "fix/FixOptions.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

using namespace mendra;

namespace {

// Malformed or non-object bytes give an empty object here, so a bad serialisation shows up as a
// mismatch with the expected body instead of a crash.
QJsonObject parsed(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Shared by the body tests, which repeat these values as literals. Pass 2 and endMarks false also
// matter to the extras table, where a caller offers pass 3 and endMarks true and the result must
// tell the two sources apart.
const FixOptions someOptions{2, QStringLiteral("00ff00ff00ff00ff00ff00ff00ff00ff"), false};

} // namespace

// ---- Request vocabulary

TEST(FixLanguage, RawValuesAndNamesInOrder)
{
    // Parallel lists: index i here, in names and in allCases() must describe the same language, so
    // a new language goes in at the same place in each.
    const QStringList raws{"auto", "en", "nl", "de", "es", "fr", "it", "pt"};
    const QStringList names{"Auto-detect", "English", "Nederlands", "Deutsch",
                            "Español",     "Français", "Italiano", "Português"};
    const auto all = FixLanguage::allCases();
    // An ASSERT, because the loop below indexes both lists by the size of all and would run past
    // their end if the counts differed.
    ASSERT_EQ(all.size(), std::size_t(raws.size()));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(raws[qsizetype(i)].toStdString());
        EXPECT_EQ(all[i].rawValue(), raws[qsizetype(i)]);
        EXPECT_EQ(all[i].displayName(), names[qsizetype(i)]);
        EXPECT_EQ(FixLanguage::fromRaw(raws[qsizetype(i)]), all[i]);
    }
    // The overrides are every case but auto, in the same order.
    const auto overrides = FixLanguage::overrides();
    // The form of std::equal with four iterators compares lengths too, so a missing or surplus
    // override fails. Skipping one element drops auto, which leaves seven of the eight cases.
    EXPECT_TRUE(std::equal(overrides.begin(), overrides.end(), all.begin() + 1, all.end()));
}

TEST(FixLanguage, RawValuesAreCaseSensitiveAndExact)
{
    // Near misses: wrong case, trailing space, empty, a full name and a region tag. Lookup must
    // not trim, fold case or match on a prefix.
    for (const char* raw : {"EN", "Auto", "en ", "", "english", "en-GB"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(FixLanguage::fromRaw(QString::fromLatin1(raw)), std::nullopt);
    }
}

TEST(FixLevel, PositionsClampAndStoredValuesSanitise)
{
    // Positions outside the range go to the nearest end: -3 becomes light and 7 becomes more.
    EXPECT_EQ(FixLevel::at(-3), FixLevel::light);
    EXPECT_EQ(FixLevel::at(1), FixLevel::medium);
    EXPECT_EQ(FixLevel::at(7), FixLevel::more);
    for (FixLevel level : FixLevel::allCases()) {
        EXPECT_EQ(FixLevel::at(level.position()), level);
        EXPECT_EQ(FixLevel::fromRaw(level.rawValue()), level);
    }
    // sanitised turns a missing or unrecognised value into light, whereas fromRaw reports nothing.
    // "Medium" is wrong by one capital, so it falls back to light and is not read as medium.
    EXPECT_EQ(FixLevel::sanitised(std::nullopt), FixLevel::light);
    EXPECT_EQ(FixLevel::sanitised(QStringLiteral("light")), FixLevel::light);
    EXPECT_EQ(FixLevel::sanitised(QStringLiteral("Medium")), FixLevel::light);
    EXPECT_EQ(FixLevel::sanitised(QStringLiteral("medium")), FixLevel::medium);
    EXPECT_EQ(FixLevel::sanitised(QStringLiteral("more")), FixLevel::more);
    EXPECT_EQ(FixLevel::fromRaw(QStringLiteral("MORE")), std::nullopt);
    EXPECT_EQ(FixLevel::defaultLevel(), FixLevel::light);
}

TEST(FixLevel, MoreSharesTheGrammarSample)
{
    EXPECT_EQ(FixLevel(FixLevel::more).example(), FirstPass(FirstPass::grammar).example());
    // Just the starting text is compared here, so light and medium may differ in what they turn it
    // into.
    EXPECT_EQ(FixLevel(FixLevel::light).example().before, FixLevel(FixLevel::medium).example().before);
}

TEST(FixOptions, FieldsAreTheThreeWireMembers)
{
    const QJsonObject fields = FixOptions{3, QStringLiteral("abc"), true}.fields();
    // Compares the whole object, so an extra member fails as well as a missing one. The key
    // spellings are the wire's own, a mix of fix_id and endMarks.
    EXPECT_EQ(fields, (QJsonObject{{"pass", 3}, {"fix_id", "abc"}, {"endMarks", true}}));
}

TEST(FixID, ThirtyTwoLowerCaseHexDigitsFreshEachTime)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> seen;
    // Enough draws that some start with a zero digit: the padding must keep the length.
    for (int i = 0; i < 500; ++i) {
        const QString id = FixID::new_();
        ASSERT_TRUE(hex.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set drops repeats, so a size of 500 means no two draws were equal.
    EXPECT_EQ(seen.size(), 500);
}

// ---- Answer decoding

TEST(FixResult, MinimalAnswerTakesDefaults)
{
    const auto r = FixResult::decode(R"({"fixed": "x", "changed": true})");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (FixResult{.fixed = "x", .changed = true}));
    // The comparison above takes its unset members from the struct's own defaults, so it would
    // still pass if a default changed. These two lines state the defaults outright.
    EXPECT_FALSE(r->guarded);
    EXPECT_FALSE(r->lang || r->source || r->passApplied || r->edits || r->reverted);
}

TEST(FixResult, FullAnswerWithUnknownKeysIgnored)
{
    // "Fixed" differs from "fixed" by case and holds a number, so matching keys without regard to
    // case could spoil the text or fail the decode.
    const auto r = FixResult::decode(R"({"fixed": "Hi.", "lang": "en", "changed": false, "guarded": true,
        "source": "cache", "pass_applied": 2, "edits": 0, "reverted": 3, "extra": {"a": [1]}, "Fixed": 5})");
    ASSERT_TRUE(r);
    // Positional initialisers, in the order fixed, lang, changed, guarded, source, passApplied,
    // edits, reverted. Edits of 0 must come back as a present zero, not as absent.
    EXPECT_EQ(*r, (FixResult{"Hi.", "en", false, true, "cache", 2, 0, 3}));
    EXPECT_TRUE(r->isFallback());
    EXPECT_TRUE(r->isTryAgain());
}

TEST(FixResult, StrictDecodingTable)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    // Null counts as absent for guarded and the optional members, but fixed and changed must be
    // present with the right type. Nothing is coerced: 1 is not true and "2" is not a number. A
    // count may be written 2.0 because it is whole, while 1.5 and 1e30 do not fit an integer and
    // reject the entire answer.
    const Case cases[] = {
        {R"({"fixed": "x", "changed": true, "guarded": null})", true},
        {R"({"fixed": "x", "changed": true, "lang": null, "source": null, "edits": null})", true},
        {R"({"fixed": "x", "changed": true, "pass_applied": 2.0})", true},
        {R"({"fixed": "x"})", false},
        {R"({"changed": true})", false},
        {R"({"fixed": null, "changed": true})", false},
        {R"({"fixed": "x", "changed": null})", false},
        {R"({"fixed": 1, "changed": true})", false},
        {R"({"fixed": "x", "changed": 1})", false},
        {R"({"fixed": "x", "changed": "true"})", false},
        {R"({"fixed": "x", "changed": true, "guarded": 0})", false},
        {R"({"fixed": "x", "changed": true, "lang": 7})", false},
        {R"({"fixed": "x", "changed": true, "source": false})", false},
        {R"({"fixed": "x", "changed": true, "edits": "2"})", false},
        {R"({"fixed": "x", "changed": true, "reverted": 1.5})", false},
        {R"({"fixed": "x", "changed": true, "pass_applied": 1e30})", false},
        {R"({"fixed": "x", "changed": true, "pass_applied": [2]})", false},
        {R"({"FIXED": "x", "changed": true})", false},
        {R"([{"fixed": "x", "changed": true}])", false},
        {R"("x")", false},
        {"", false},
        {"not json", false},
        {R"({"fixed": "x", "changed": true)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(FixResult::decode(c.json).has_value(), c.decodes);
        // The wrapper must accept exactly what decode accepts, and it reports each rejected row as
        // the same decoding error, whatever the cause.
        EXPECT_EQ(FixWire::decodeFixAnswer(c.json).ok(), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(FixWire::decodeFixAnswer(c.json).error(), FixClientError::decoding());
        }
    }
}

TEST(FixResult, EncodingLeavesOutAbsentFieldsButAlwaysWritesGuarded)
{
    const FixResult minimal{.fixed = "a", .changed = true};
    // Absent members are left out, not written as null, while guarded is written even when false.
    EXPECT_EQ(minimal.toJson(), (QJsonObject{{"fixed", "a"}, {"changed", true}, {"guarded", false}}));

    // The three counts get different values, 3, 4 and 1, so a count written under another's key
    // would not survive the round trip.
    FixResult full{"b", "nl", false, true, "model", 3};
    full.edits = 4;
    full.reverted = 1;
    EXPECT_EQ(FixResult::decode(full.encode()), full);
    EXPECT_EQ(FixResult::decode(minimal.encode()), minimal);
}

// ---- Request body

TEST(FixWireBody, StepsOneToSix)
{
    const QJsonObject body = FixWire::fixFields("teh text", FixLanguage::auto_, {}, someOptions);
    EXPECT_EQ(body, (QJsonObject{{"text", "teh text"},
                                 {"lang", "auto"},
                                 {"pass", 2},
                                 {"fix_id", "00ff00ff00ff00ff00ff00ff00ff00ff"},
                                 {"endMarks", false}}));
    // An empty word list leaves the member out; it does not send an empty array.
    EXPECT_FALSE(body.contains("keep"));

    const QJsonObject withWord = FixWire::fixFields("x", FixLanguage::de, {"Mendra"}, someOptions);
    // A single word still travels as an array.
    EXPECT_EQ(withWord.value("keep"), QJsonArray{"Mendra"});
    EXPECT_EQ(withWord.value("lang"), "de");
}

TEST(FixWireBody, TheApplicationsDefaultsSendNoLevelAndNoExtras)
{
    const QStringList keep{"Corvane", "Zeeland"};
    // Level and extras are left to their defaults here. Since light and more each add a level
    // member, equality with fixFields means the default level has to act like medium.
    EXPECT_EQ(FixWire::fixBody("x", FixLanguage::en, keep, someOptions),
              FixWire::fixFields("x", FixLanguage::en, keep, someOptions));
}

TEST(FixWireBody, LevelOnlyForLightAndMore)
{
    EXPECT_EQ(FixWire::fixBody("x", FixLanguage::en, {}, someOptions, FixLevel::light).value("level"), "light");
    EXPECT_EQ(FixWire::fixBody("x", FixLanguage::en, {}, someOptions, FixLevel::more).value("level"), "more");
    // Medium is expressed by leaving the member out, so a body without a level stands for it.
    EXPECT_FALSE(FixWire::fixBody("x", FixLanguage::en, {}, someOptions, FixLevel::medium).contains("level"));
}

TEST(FixWireBody, ExtraMembersNeverReplaceButABooleanEndMarksDoes)
{
    struct Case {
        const char* name;
        QJsonObject extras;
        FixLevel level;
        QStringList keep;
        QJsonObject expected; // members that must hold these values; null means absent
    };
    // Extras may add new members but not replace existing ones, with a Boolean endMarks as the
    // exception. In the first row text stays "mine", endMarks goes from false to true and tone is
    // added. Reserved keys are dropped even where the body has no such member: an extra keep or
    // level does not appear when the word list is empty and the level is medium.
    const Case cases[] = {
        {"caller's text kept, endMarks replaced, tone added",
         {{"endMarks", true}, {"text", "other"}, {"tone", "x"}},
         FixLevel::medium,
         {},
         {{"text", "mine"}, {"endMarks", true}, {"tone", "x"}}},
        {"endMarks that is not a Boolean is ignored",
         {{"endMarks", "yes"}},
         FixLevel::medium,
         {},
         {{"endMarks", false}}},
        {"reserved keys are dropped even when the body lacks them",
         {{"keep", QJsonArray{"w"}}, {"level", "more"}, {"pass", 3}, {"fix_id", "f"}, {"lang", "fr"}},
         FixLevel::medium,
         {},
         {{"keep", QJsonValue::Null}, {"level", QJsonValue::Null}, {"pass", 2}, {"lang", "en"}}},
        {"level from the source wins over an extra level",
         {{"level", "light"}},
         FixLevel::more,
         {},
         {{"level", "more"}}},
        {"any JSON value rides along",
         {{"n", QJsonValue::Null}, {"o", QJsonObject{{"a", 1}}}, {"arr", QJsonArray{1, "b"}}},
         FixLevel::medium,
         {"w"},
         {{"o", QJsonObject{{"a", 1}}}, {"arr", QJsonArray{1, "b"}}, {"keep", QJsonArray{"w"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject body = FixWire::fixBody("mine", FixLanguage::en, c.keep, someOptions, c.level, c.extras);
        // Walks the expected members, not the body's, so a row needs to list just what it is
        // about.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            if (it.value().isNull()) {
                EXPECT_FALSE(body.contains(it.key()));
            } else {
                EXPECT_EQ(body.value(it.key()), it.value());
            }
        }
    }
    // The table reads null as absent, so it cannot express a member that is present with a null
    // value. This separate call checks that a null extra is kept.
    const QJsonObject withNull = FixWire::fixBody("x", FixLanguage::en, {}, someOptions, FixLevel::medium,
                                                  {{"n", QJsonValue::Null}});
    EXPECT_TRUE(withNull.contains("n"));
}

TEST(FixWireBody, SerialisesToAJsonObjectThatReadsBack)
{
    // The accents, quotes and newline force encoding and escaping. The comparison is made after
    // parsing, so key order and spacing in the bytes do not matter.
    const QJsonObject body = FixWire::fixBody("Ünïcode \"quoted\"\n", FixLanguage::pt, {"a"}, someOptions,
                                              FixLevel::light, {{"tone", "x"}});
    EXPECT_EQ(parsed(FixWire::serialise(body)), body);
    EXPECT_EQ(QByteArray(FixWire::registrationBody), QByteArray("{}"));
    EXPECT_EQ(FixWire::bearer("k3y"), QByteArray("Bearer k3y"));
}

// ---- Answers and failures

TEST(FixWireStatus, MappingTable)
{
    struct Case {
        // Nothing stands for a response that carried no status, which maps to http(0).
        std::optional<int> status;
        const char* body;
        std::optional<FixClientError> expected; // nothing is success
    };
    // Success is 200 to 299, with 199 and 300 checked just outside, and redirects are errors. 401
    // and 403 mean unauthorized whatever the body says. An error code counts just with its own
    // status, daily_cap with 429 and capacity with 503, and must match exactly: "Daily_Cap" or
    // "capacity " with a space falls back to the plain http error.
    const Case cases[] = {
        {200, "", std::nullopt},
        {204, "", std::nullopt},
        {299, "", std::nullopt},
        {199, "", FixClientError::http(199)},
        {300, "", FixClientError::http(300)},
        {301, "", FixClientError::http(301)},
        {307, "", FixClientError::http(307)},
        {308, "", FixClientError::http(308)},
        {401, R"({"error": "daily_cap"})", FixClientError::unauthorized()},
        {403, "", FixClientError::unauthorized()},
        {429, R"({"error": "daily_cap"})", FixClientError::dailyCap()},
        {429, R"({"error": "daily_cap", "detail": 1})", FixClientError::dailyCap()},
        {429, R"({"error": "Daily_Cap"})", FixClientError::http(429)},
        {429, R"({"error": "capacity"})", FixClientError::http(429)},
        {429, "daily_cap", FixClientError::http(429)},
        {429, R"(["daily_cap"])", FixClientError::http(429)},
        {429, R"({"error": ["daily_cap"]})", FixClientError::http(429)},
        {429, "", FixClientError::http(429)},
        {503, R"({"error": "capacity"})", FixClientError::capacity()},
        {503, R"({"error": "capacity "})", FixClientError::http(503)},
        {503, R"({"error": "daily_cap"})", FixClientError::http(503)},
        {503, "<html>busy</html>", FixClientError::http(503)},
        {500, R"({"error": "capacity"})", FixClientError::http(500)},
        {404, "", FixClientError::http(404)},
        {std::nullopt, "", FixClientError::http(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status.value_or(-1) << " " << c.body);
        EXPECT_EQ(FixWire::statusError(c.status, c.body), c.expected);
    }
}

TEST(FixWireStatus, TransportFailures)
{
    // The timeout flag wins over the code, so the 5 is discarded. Otherwise the code is kept as
    // decimal text, or "unknown" when there is none.
    EXPECT_EQ(FixWire::transportError(true, 5), FixClientError::timeout());
    EXPECT_EQ(FixWire::transportError(false, -1009), FixClientError::network("-1009"));
    EXPECT_EQ(FixWire::transportError(false, std::nullopt), FixClientError::network("unknown"));
}

TEST(FixClientError, MessagesAndLogForms)
{
    struct Case {
        FixClientError error;
        const char* userMessage;
        const char* shortDescription;
    };
    // Several errors share one user message: http 404, http 0 and decoding all read "Corvane had a
    // problem". The short description is what tells them apart.
    const Case cases[] = {
        {FixClientError::http(404), "Corvane had a problem", "http 404"},
        {FixClientError::http(0), "Corvane had a problem", "http 0"},
        {FixClientError::network("-1009"), "No connection", "network: -1009"},
        {FixClientError::unauthorized(), "Device not recognised", "unauthorized"},
        {FixClientError::timeout(), "Corvane took too long", "timeout"},
        {FixClientError::dailyCap(), "Daily limit reached. Try again tomorrow", "dailyCap"},
        {FixClientError::capacity(), "Corvane is busy. Try again later", "capacity"},
        {FixClientError::decoding(), "Corvane had a problem", "decoding"},
        {FixClientError::notConfigured(), "Corvane is not configured", "notConfigured"},
        {FixClientError::keyStoreUnreadable(), "Can't read your device key", "keyStoreUnreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortDescription);
        EXPECT_EQ(c.error.userMessage(), QString::fromUtf8(c.userMessage));
        EXPECT_EQ(c.error.shortDescription(), QString::fromUtf8(c.shortDescription));
    }
    // Equality covers the status or detail as well as the kind, and errors that show the user the
    // same message still compare as different.
    EXPECT_NE(FixClientError::http(404), FixClientError::http(500));
    EXPECT_NE(FixClientError::network("1"), FixClientError::network("2"));
    EXPECT_NE(FixClientError::http(0), FixClientError::decoding());
}

TEST(FixWireRegistration, FirstPresentKeyDecides)
{
    struct Case {
        const char* body;
        std::optional<QString> key;
    };
    // Keys are tried in the order key, device_key, api_key, and the first one present settles the
    // outcome even if its value is unusable. An empty or null key beside a good device_key
    // therefore gives nothing, not "k2". Key names match by exact case, and numbers are not
    // converted to text.
    const Case cases[] = {
        {R"({"key": "k1"})", "k1"},
        {R"({"device_key": "k2"})", "k2"},
        {R"({"api_key": "k3"})", "k3"},
        {R"({"api_key": "k3", "device_key": "k2", "key": "k1"})", "k1"},
        {R"({"device_key": "k2", "api_key": "k3"})", "k2"},
        {R"({"key": "", "device_key": "k2"})", std::nullopt},
        {R"({"key": null, "device_key": "k2"})", std::nullopt},
        {R"({"key": 12, "api_key": "k3"})", std::nullopt},
        {R"({"device_key": "", "api_key": "k3"})", std::nullopt},
        {R"({"Key": "k1"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"(["key", "k1"])", std::nullopt},
        {R"("k1")", std::nullopt},
        {"k1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(FixWire::registrationKey(c.body), c.key);
    }
}

// ---- The protocol's defaults

namespace {
// Implements only the required call, as a minimal client does.
class MinimalClient final : public FixClient {
public:
    // One entry per call, in call order, so the test can see which words the base class passed
    // down.
    std::vector<QStringList> keeps;

protected:
    // Upper-cases the text and appends the language's raw value, so one string proves that both
    // arrived: "ab" with nl gives "ABnl". The parameters are taken by value, so the coroutine's
    // frame holds its own copies.
    QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep, CancelToken) override
    {
        keeps.push_back(keep);
        co_return FixResult{.fixed = text.toUpper() + language.rawValue(), .changed = true};
    }
};
} // namespace

TEST(FixClient, DefaultsIgnoreOptionsAndSendNoWords)
{
    MinimalClient client;
    // MinimalClient does not override warm, so this relies on the base class having a default that
    // can be called.
    client.warm();
    // This client has no way to receive options, so the base class must drop them and still
    // forward the text, language and words to doFix.
    const auto withOptions = fakes::awaitResult(client.fix("ab", FixLanguage::nl, {"w"}, someOptions));
    ASSERT_TRUE(withOptions.ok());
    EXPECT_EQ(withOptions->fixed, "ABnl");
    const auto plain = fakes::awaitResult(client.fix("c", FixLanguage::auto_));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->fixed, "Cauto");
    // Two entries show that each fix call reached doFix exactly once, the second with an empty
    // list because the caller gave no words.
    EXPECT_EQ(client.keeps, (std::vector<QStringList>{{"w"}, {}}));
}

TEST(FakeFixClient, RecordsCallsAndHoldsAnswersOnItsSleeper)
{
    fakes::ManualClockSleeper clock;
    fakes::FakeFixClient client;
    // The client holds a plain pointer to the clock. The clock is declared first, so it is
    // destroyed last and outlives the client.
    client.sleeper = &clock;
    client.delayMs = 1000;
    client.script.push_back(FixClientResult::failure(FixClientError::capacity()));

    auto first = client.fix("a", FixLanguage::en, {}, someOptions);
    // Time moves just when the test advances it, so the answer is still pending here. Advancing by
    // 1000 then covers the whole delayMs and releases the scripted failure.
    EXPECT_FALSE(first.isReady());
    clock.advance(1000);
    const auto failed = fakes::awaitResult(std::move(first));
    EXPECT_EQ(failed.error(), FixClientError::capacity());

    CancelToken cancel;
    // The clock is not advanced after this call starts, so its 1000 ms delay does not run out. The
    // cancelled token is what ends it, as a failure.
    auto second = client.fix("b", FixLanguage::en, {"k"}, cancel);
    cancel.cancel();
    EXPECT_FALSE(fakes::awaitResult(std::move(second)).ok());

    // An ASSERT because the entries are indexed below. The cancelled call must be recorded too.
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[0].options, someOptions);
    // Nothing here marks a call made without options, which keeps it distinct from one made with
    // particular values.
    EXPECT_EQ(client.calls[1].options, std::nullopt);
    EXPECT_EQ(client.calls[1].keep, QStringList{"k"});
}
