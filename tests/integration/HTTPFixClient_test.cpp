/*
 * Runs HTTPFixClient against a scripted service and checks both ends: the result the caller gets
 * and the requests the service recorded. A test first passes start() the answers the service is to
 * give, then builds a client over a key store it can inspect, awaits one or more fixes, and last
 * reads requests() or events(). The path under test runs from the key store, through registration
 * at /v1/devices when no key is stored, to the fix at /v1/fix, with /health for warm-ups. Timing
 * tests delay the answer past the bound they check.
 */
#include "fakes/AwaitResult.h"
// The HTTPS fix client against the real local fixing service (tools/mendra-fixd) over TLS on 127.0.0.1.
#include "fakes/FakeFixClient.h"
#include "fakes/FakeKeyStore.h"
#include "fakes/TestSleepers.h"
#include "fix/HTTPFixClient.h"
#include "support/LocalFixService.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

using namespace std::chrono_literals;
using mendra::testing::LocalFixService;
using mendra::testing::TestCertificates;

namespace mendra {
namespace {

// One scripted answer for a path. It serves `times` requests; after that the next rule for the
// path applies, or the service's ordinary answer when none is left.
QJsonObject rule(const char* path, int status, const QJsonValue& body = QJsonValue::Undefined, int times = 1)
{
    QJsonObject r{{QStringLiteral("path"), QString::fromLatin1(path)}, {QStringLiteral("status"), status},
                  {QStringLiteral("times"), times}};
    // A string goes out as raw bytes, which lets a test send something that is not JSON. Undefined
    // adds no body at all, while a JSON null would be inserted as one.
    if (body.isString())
        r.insert(QStringLiteral("rawBody"), body);
    else if (!body.isUndefined())
        r.insert(QStringLiteral("body"), body);
    return r;
}

// Works on a copy, so the rule passed in stays as it was. An existing key is replaced: with(r,
// "times", -1) overrides the 1 that rule() put there.
QJsonObject with(QJsonObject r, const char* key, const QJsonValue& value)
{
    r.insert(QString::fromLatin1(key), value);
    return r;
}

// The client reports a transport failure as Qt's error number in text form, so expected errors are
// built the same way.
QString networkCode(QNetworkReply::NetworkError error) { return QString::number(int(error)); }

using Record = LocalFixService::Record;

class HTTPFixClientTest : public ::testing::Test {
protected:
    // Comes before makeClient(), which needs the running service's base URL. The whole script is
    // handed over here, when the service is created.
    void start(const QJsonArray& script = {})
    {
        service = std::make_unique<LocalFixService>(script);
        ASSERT_TRUE(service->ok()) << service->error().toStdString();
    }
    // The client works on the caller's own store, so a test can inspect or change the key between
    // two fixes. Declare the store before the client, so that it is destroyed after it.
    std::unique_ptr<HTTPFixClient> makeClient(KeyStore& keys, std::chrono::milliseconds timeout = 8000ms)
    {
        return std::make_unique<HTTPFixClient>(service->baseURL(), keys, timeout,
                                               TestCertificates::get().trustingTestCA());
    }
    // Waits for the result before it returns, so it fits one fix at a time. Tests that need
    // several in flight call client.fix() themselves and await the tasks later.
    FixClientResult fix(HTTPFixClient& client, const QString& text, CancelToken cancel = {})
    {
        return fakes::awaitResult(client.fix(text, FixLanguage::en, QStringList{}, cancel));
    }

    std::unique_ptr<LocalFixService> service;
};

TEST_F(HTTPFixClientTest, ConcurrentFirstFixesRegisterOnceAndShareTheKey)
{
    start();
    fakes::FakeKeyStore keys;
    auto client = makeClient(keys);

    // All three fixes start before the first is awaited. Each therefore finds no key, and without
    // a shared registration there would be three of them.
    std::vector<QCoro::Task<FixClientResult>> running;
    for (int i = 0; i < 3; ++i)
        running.push_back(client->fix(QStringLiteral("I recieve teh mail"), FixLanguage::auto_, {QStringLiteral("mail")}));
    for (auto& task : running) {
        const FixClientResult result = fakes::awaitResult(std::move(task));
        ASSERT_TRUE(result.ok()) << result.error().shortDescription().toStdString();
        EXPECT_EQ(result->fixed, QStringLiteral("I receive the mail"));
        EXPECT_TRUE(result->changed);
    }

    const auto registrations = service->requests(QStringLiteral("/v1/devices"));
    // Three fixes, but one registration, one load and one save: the later two wait for the key
    // that the first one is getting.
    ASSERT_EQ(registrations.size(), 1u);
    ASSERT_TRUE(keys.key.has_value());
    EXPECT_EQ(keys.saves.size(), 1u);
    EXPECT_EQ(keys.loads, 1);

    // What each request carries on the wire.
    const Record& registration = registrations.front();
    EXPECT_EQ(registration.method(), QStringLiteral("POST"));
    EXPECT_EQ(registration.body(), QByteArray("{}"));
    EXPECT_EQ(registration.header(QStringLiteral("content-type")), QStringLiteral("application/json"));
    // There is no key to present yet while the device is registering.
    EXPECT_FALSE(registration.hasHeader(QStringLiteral("authorization")));
    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 3u);
    for (const auto& request : fixes) {
        EXPECT_EQ(request.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + *keys.key);
        EXPECT_EQ(request.header(QStringLiteral("content-type")), QStringLiteral("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        EXPECT_EQ(body.value(QStringLiteral("lang")).toString(), QStringLiteral("auto"));
        EXPECT_EQ(body.value(QStringLiteral("keep")).toArray(), QJsonArray{QStringLiteral("mail")});
        // No FixOptions were given, so pass 1 and a 32-character fix_id are the client's own
        // defaults. Without a level callback the body has no level field.
        EXPECT_EQ(body.value(QStringLiteral("pass")).toInt(), 1);
        EXPECT_EQ(body.value(QStringLiteral("fix_id")).toString().size(), 32);
        EXPECT_FALSE(body.contains(QStringLiteral("level")));
    }
    // This loop takes in the registration as well as the three fixes.
    for (const auto& request : service->requests())
        EXPECT_EQ(request.header(QStringLiteral("user-agent")), QStringLiteral("Mendra-mac"));
}

TEST_F(HTTPFixClientTest, LevelAndExtraFieldsAreAskedForEachFix)
{
    start();
    MemoryKeyStore keys(QStringLiteral("k"));
    int levelAsked = 0;
    int extrasAsked = 0;
    HTTPFixClient client(
        service->baseURL(), keys, 8000ms, TestCertificates::get().trustingTestCA(),
        [&] { return ++levelAsked == 1 ? FixLevel(FixLevel::light) : FixLevel(FixLevel::medium); },
        [&] {
            ++extrasAsked;
            // The text entry collides on purpose with the field that carries the user's text; the
            // comparison below expects teh, not other.
            return QJsonObject{{QStringLiteral("endMarks"), true}, {QStringLiteral("text"), QStringLiteral("other")},
                               {QStringLiteral("tone"), QStringLiteral("x")}};
        });

    // The same options serve both fixes, so the two requests differ only in level.
    const FixOptions options{2, QStringLiteral("0123456789abcdef0123456789abcdef"), false};
    ASSERT_TRUE(fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::de, {}, options)).ok());
    ASSERT_TRUE(fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::de, {}, options)).ok());
    EXPECT_EQ(levelAsked, 2);
    EXPECT_EQ(extrasAsked, 2);

    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 2u);
    const QJsonObject light = QJsonDocument::fromJson(fixes[0].body()).object();
    // Comparing the whole object also shows what is absent: an empty keep list adds no keep field.
    // The pass and fix_id are those of the options, and the extra fields endMarks and tone are
    // merged in.
    EXPECT_EQ(light, (QJsonObject{{QStringLiteral("text"), QStringLiteral("teh")},
                                  {QStringLiteral("lang"), QStringLiteral("de")},
                                  {QStringLiteral("pass"), 2},
                                  {QStringLiteral("fix_id"), options.fixID},
                                  {QStringLiteral("endMarks"), true},
                                  {QStringLiteral("level"), QStringLiteral("light")},
                                  {QStringLiteral("tone"), QStringLiteral("x")}}));
    // Medium is sent by leaving the level out.
    EXPECT_FALSE(QJsonDocument::fromJson(fixes[1].body()).object().contains(QStringLiteral("level")));
}

TEST_F(HTTPFixClientTest, UnauthorizedKeepsTheKeyAndNeverRegistersAgain)
{
    // The rule holds for one request, so the second fix gets the ordinary answer.
    start({rule("/v1/fix", 401, QJsonObject{{QStringLiteral("error"), QStringLiteral("unknown_device")}})});
    MemoryKeyStore keys(QStringLiteral("stored-key"));
    auto client = makeClient(keys);

    const FixClientResult first = fix(*client, QStringLiteral("teh"));
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error(), FixClientError::unauthorized());
    EXPECT_EQ(first.error().userMessage(), QStringLiteral("Device not recognised"));
    // The same client succeeds with the same key: a 401 neither drops the stored key nor blocks
    // later fixes.
    EXPECT_TRUE(fix(*client, QStringLiteral("teh")).ok());

    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer stored-key"));
    EXPECT_EQ(fixes[1].header(QStringLiteral("authorization")), QStringLiteral("Bearer stored-key"));
    EXPECT_TRUE(service->requests(QStringLiteral("/v1/devices")).empty());
    EXPECT_EQ(keys.key, QStringLiteral("stored-key"));
}

TEST_F(HTTPFixClientTest, FailedRegistrationLeavesNothingAndTheNextFixRegistersAgain)
{
    // Only the error word capacity turns a 503 into capacity(); with another word, such as down in
    // the table of answers below, it stays http(503).
    start({rule("/v1/devices", 503, QJsonObject{{QStringLiteral("error"), QStringLiteral("capacity")}})});
    fakes::FakeKeyStore keys;
    auto client = makeClient(keys);

    const FixClientResult first = fix(*client, QStringLiteral("teh"));
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error(), FixClientError::capacity());
    EXPECT_EQ(first.error().userMessage(), QStringLiteral("Corvane is busy. Try again later"));
    // Without a key the fix stops here, and the user's text is not sent.
    EXPECT_TRUE(service->requests(QStringLiteral("/v1/fix")).empty());

    EXPECT_TRUE(fix(*client, QStringLiteral("teh")).ok());
    // Two registrations were tried, the refused one and the one that worked, and only the latter
    // was saved.
    EXPECT_EQ(service->requests(QStringLiteral("/v1/devices")).size(), 2u);
    EXPECT_EQ(keys.saves.size(), 1u);
}

TEST_F(HTTPFixClientTest, RegistrationAnswersPickTheFirstPresentKey)
{
    const QJsonObject deviceKeyOnly{{QStringLiteral("api_key"), QStringLiteral("from-api-key")}};
    // An empty key still counts as present: it is picked ahead of device_key, and the registration
    // then fails as undecodable instead of going on to usable.
    const QJsonObject emptyKeyFirst{{QStringLiteral("key"), QString()},
                                    {QStringLiteral("device_key"), QStringLiteral("usable")}};
    start({rule("/v1/devices", 200, emptyKeyFirst), rule("/v1/devices", 200, QStringLiteral("not json")),
           rule("/v1/devices", 200, deviceKeyOnly)});
    fakes::FakeKeyStore keys;
    auto client = makeClient(keys);

    // Each fix uses up one registration rule: the empty key, then the text that is not JSON, then
    // api_key alone. The first two end before /v1/fix, which is why a single fix request is
    // expected below.
    EXPECT_EQ(fix(*client, QStringLiteral("a")).error(), FixClientError::decoding());
    EXPECT_EQ(fix(*client, QStringLiteral("a")).error(), FixClientError::decoding());
    EXPECT_TRUE(fix(*client, QStringLiteral("a")).ok());
    EXPECT_EQ(keys.key, QStringLiteral("from-api-key"));
    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer from-api-key"));
}

TEST_F(HTTPFixClientTest, AnswersMapToResultsAndFailures)
{
    struct Case {
        const char* name;
        QJsonObject rule;
        std::optional<FixClientError> error; // none: success
    };
    // A null guarded is accepted and reads as false, whereas a missing changed makes the answer
    // undecodable, as a later row shows.
    const QJsonObject answer{{QStringLiteral("fixed"), QStringLiteral("x")}, {QStringLiteral("changed"), true},
                             {QStringLiteral("guarded"), QJsonValue::Null}};
    // The order of the rows is the order of the answers. The error word is matched exactly:
    // daily_cap gives dailyCap(), but Daily_Cap falls back to http(429), as does a body that is
    // not JSON.
    const std::vector<Case> cases{
        {"200 with a result", rule("/v1/fix", 200, answer), std::nullopt},
        {"403", rule("/v1/fix", 403), FixClientError::unauthorized()},
        {"429 daily cap", rule("/v1/fix", 429, QJsonObject{{QStringLiteral("error"), QStringLiteral("daily_cap")}}),
         FixClientError::dailyCap()},
        {"429 other case", rule("/v1/fix", 429, QJsonObject{{QStringLiteral("error"), QStringLiteral("Daily_Cap")}}),
         FixClientError::http(429)},
        {"429 not json", rule("/v1/fix", 429, QStringLiteral("slow down")), FixClientError::http(429)},
        {"503 other", rule("/v1/fix", 503, QJsonObject{{QStringLiteral("error"), QStringLiteral("down")}}),
         FixClientError::http(503)},
        {"404", rule("/v1/fix", 404), FixClientError::http(404)},
        {"500", rule("/v1/fix", 500), FixClientError::http(500)},
        {"200 without changed", rule("/v1/fix", 200, QJsonObject{{QStringLiteral("fixed"), QStringLiteral("x")}}),
         FixClientError::decoding()},
        {"200 not json", rule("/v1/fix", 200, QStringLiteral("<html>")), FixClientError::decoding()},
        // Last and for good: the transport may send a request again on a fresh connection.
        {"dropped connection", with(rule("/v1/fix", 200), "drop", true),
         FixClientError::network(networkCode(QNetworkReply::RemoteHostClosedError))},
    };
    QJsonArray script;
    // Each rule serves one request, so the first fix meets the first row, the second fix the
    // second row, and so on. A row that sent an extra request would shift all rows after it.
    for (const Case& c : cases)
        script.append(c.rule);
    // A count of -1 keeps the rule in force without end. With a count of 1, a request sent again
    // would get the ordinary answer and the fix would succeed.
    script[script.size() - 1] = with(cases.back().rule, "times", -1);
    start(script);
    MemoryKeyStore keys(QStringLiteral("k"));
    // One client goes through all rows, so each row also checks that the failures before it left
    // the client usable.
    auto client = makeClient(keys);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixClientResult result = fix(*client, QStringLiteral("text"));
        if (!c.error) {
            ASSERT_TRUE(result.ok()) << result.error().shortDescription().toStdString();
            EXPECT_EQ(result->fixed, QStringLiteral("x"));
            EXPECT_FALSE(result->guarded);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), *c.error) << result.error().shortDescription().toStdString();
        }
    }
}

TEST_F(HTTPFixClientTest, RedirectIsAnAnswerAndIsNeverFollowed)
{
    // Statuses 307 and 308 keep method and body when followed, so following them would carry the
    // user's text to another address.
    start({with(rule("/v1/fix", 307), "location", QStringLiteral("{origin}/v1/elsewhere")),
           with(rule("/v1/devices", 308), "location", QStringLiteral("{origin}/v1/elsewhere"))});
    fakes::FakeKeyStore keys;
    auto client = makeClient(keys);

    // The registration is redirected first; then, with a stored key, the fix itself.
    EXPECT_EQ(fix(*client, QStringLiteral("secret text")).error(), FixClientError::http(308));
    // The failed registration left no key in the client, so the next fix reads the store again,
    // finds this one and goes straight to /v1/fix.
    keys.key = QStringLiteral("k");
    EXPECT_EQ(fix(*client, QStringLiteral("secret text")).error(), FixClientError::http(307));
    EXPECT_TRUE(service->requests(QStringLiteral("/v1/elsewhere")).empty());
    // One registration and one fix, each answered by its redirect and not repeated.
    EXPECT_EQ(service->requests().size(), 2u);
}

TEST_F(HTTPFixClientTest, TimeoutCountsTheWholeRequest)
{
    // The answer is due after 3000 ms and the client gives up after 300 ms. The 2000 ms bound
    // below leaves room for a slow machine and still comes before the answer.
    start({with(rule("/v1/fix", 200), "delayMs", 3000)});
    MemoryKeyStore keys(QStringLiteral("k"));
    auto client = makeClient(keys, 300ms);

    QElapsedTimer clock;
    clock.start();
    const FixClientResult result = fix(*client, QStringLiteral("text"));
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), FixClientError::timeout());
    EXPECT_EQ(result.error().userMessage(), QStringLiteral("Corvane took too long"));
    // The service notices the closed connection a little later than the client reports the
    // timeout, so this waits for the event instead of reading it once.
    EXPECT_TRUE(fakes::spinUntil([&] { return !service->events(QStringLiteral("abandoned")).empty(); }, 3000));
}

TEST_F(HTTPFixClientTest, CancelAbortsTheRequestAtOnceAndIsNotATimeout)
{
    // The answer takes 5000 ms and the client's own timeout is 8000 ms, so a return within 2000 ms
    // can only come from the cancel at 200 ms.
    start({with(rule("/v1/fix", 200), "delayMs", 5000)});
    MemoryKeyStore keys(QStringLiteral("k"));
    auto client = makeClient(keys);

    CancelToken cancel;
    // The timer holds a copy of the token and fix() gets another; cancelling the one has to reach
    // the other.
    QTimer::singleShot(200, [cancel]() mutable { cancel.cancel(); });
    QElapsedTimer clock;
    clock.start();
    const FixClientResult result = fix(*client, QStringLiteral("text"), cancel);
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error(), FixClientError::timeout());
    // A cancel arrives as a network failure with Qt's cancelled code, while a timeout has an error
    // of its own, so callers can tell them apart.
    EXPECT_EQ(result.error(), FixClientError::network(networkCode(QNetworkReply::OperationCanceledError)));
    // The service sees the connection go away while it still owes the answer.
    EXPECT_TRUE(fakes::spinUntil([&] { return !service->events(QStringLiteral("abandoned")).empty(); }, 3000));
    // The cancelled request was not tried again.
    EXPECT_EQ(service->requests(QStringLiteral("/v1/fix")).size(), 1u);

    // A token cancelled before the call sends nothing.
    CancelToken already;
    already.cancel();
    EXPECT_FALSE(fix(*client, QStringLiteral("text"), already).ok());
    // Still one request, the earlier one: the token is looked at before anything goes out.
    EXPECT_EQ(service->requests(QStringLiteral("/v1/fix")).size(), 1u);
}

TEST_F(HTTPFixClientTest, CancelWhileTheDeviceRegistersLeavesTheRegistrationToFinish)
{
    // The registration answers after 3000 ms. The first fix has to return within 2500 ms, so it
    // does not wait for the registration it started.
    start({with(rule("/v1/devices", 200, QJsonObject{{QStringLiteral("key"), QStringLiteral("slow-key")}}),
                "delayMs", 3000)});
    fakes::FakeKeyStore keys;
    auto client = makeClient(keys);

    CancelToken cancel;
    QTimer::singleShot(200, [cancel]() mutable { cancel.cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(fix(*client, QStringLiteral("text"), cancel).ok());
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(service->requests(QStringLiteral("/v1/fix")).empty());

    // This fix joins the registration still under way and waits for the rest of it. Had the cancel
    // stopped that request, a second one would be counted below and the key would not be slow-key.
    EXPECT_TRUE(fix(*client, QStringLiteral("text")).ok());
    EXPECT_EQ(service->requests(QStringLiteral("/v1/devices")).size(), 1u);
    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer slow-key"));
}

TEST_F(HTTPFixClientTest, DestroyingTheClientEndsWhatItHasInFlight)
{
    // Both paths are slow, so one client can be destroyed while it registers and the other while
    // its fix is out.
    start({with(rule("/v1/devices", 200, QJsonObject{{QStringLiteral("key"), QStringLiteral("k")}}), "delayMs", 3000),
           with(rule("/v1/fix", 200), "delayMs", 3000)});
    fakes::FakeKeyStore empty;
    MemoryKeyStore stored(QStringLiteral("k"));
    auto registering = makeClient(empty);
    auto fixing = makeClient(stored);
    auto waitingForKey = registering->fix(QStringLiteral("a"), FixLanguage::en);
    auto sending = fixing->fix(QStringLiteral("b"), FixLanguage::en);
    // Both requests must have reached the service first; otherwise the clients might go before
    // anything is in flight and the test would show nothing.
    ASSERT_TRUE(fakes::spinUntil([&] { return service->requests().size() == 2; }, 3000));

    QElapsedTimer clock;
    clock.start();
    // The tasks outlive their clients. Each must still finish, with a failure, well before the
    // 3000 ms answers are due; a task left suspended would hang the wait below.
    registering.reset();
    fixing.reset();
    EXPECT_FALSE(fakes::awaitResult(std::move(waitingForKey)).ok());
    EXPECT_FALSE(fakes::awaitResult(std::move(sending)).ok());
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(HTTPFixClientTest, WarmUpIsSkippedWithinTwentySecondsOfASuccess)
{
    start();
    MemoryKeyStore keys(QStringLiteral("k"));
    auto client = makeClient(keys);
    ASSERT_TRUE(fix(*client, QStringLiteral("teh")).ok());
    // The time of the fix is the base for the times below. startWarm() is told what time it is, so
    // the test can step past twenty seconds without waiting.
    const QDateTime used = *client->lastUsed();

    EXPECT_FALSE(client->startWarm(used).has_value());
    // One millisecond short of twenty seconds is still fresh; exactly twenty seconds, further
    // down, is not.
    EXPECT_FALSE(client->startWarm(used.addMSecs(19999)).has_value());
    EXPECT_FALSE(client->startWarm(used.addSecs(-60)).has_value()); // a last use in the future is fresh too
    // warm() is given no time, but it runs right after the fix and so falls within the twenty
    // seconds too.
    client->warm();
    client->warm();
    EXPECT_TRUE(service->requests(QStringLiteral("/health")).empty());

    const QDateTime began = used.addSecs(20);
    auto warmUp = client->startWarm(began);
    ASSERT_TRUE(warmUp.has_value());
    QCoro::waitFor(std::move(*warmUp));
    const auto health = service->requests(QStringLiteral("/health"));
    ASSERT_EQ(health.size(), 1u);
    EXPECT_EQ(health[0].method(), QStringLiteral("GET"));
    EXPECT_EQ(health[0].header(QStringLiteral("user-agent")), QStringLiteral("Mendra-mac"));
    // The warm-up sends neither the device key nor a content type, though a key is stored.
    EXPECT_FALSE(health[0].hasHeader(QStringLiteral("authorization")));
    EXPECT_FALSE(health[0].hasHeader(QStringLiteral("content-type")));
    // The last use becomes the start time passed in, not the moment the answer came.
    EXPECT_EQ(client->lastUsed(), began);
}

TEST_F(HTTPFixClientTest, WarmUpCountsFromItsStartAndFailuresChangeNothing)
{
    // The first /health answer is held back for 600 ms to let a fix overtake it; the second is a
    // failure.
    start({with(rule("/health", 200), "delayMs", 600), rule("/health", 500)});
    MemoryKeyStore keys(QStringLiteral("k"));
    auto client = makeClient(keys);

    // A fix that succeeds while the warm-up is still out is the later use, and stays.
    const QDateTime began = QDateTime::currentDateTimeUtc();
    // The request is already on its way when the fix below runs, though the task is awaited only
    // afterwards.
    auto slowWarmUp = client->startWarm(began);
    ASSERT_TRUE(slowWarmUp.has_value());
    ASSERT_TRUE(fix(*client, QStringLiteral("teh")).ok());
    const QDateTime fixed = *client->lastUsed();
    EXPECT_GT(fixed, began);
    // The warm-up finishes last but counts from its earlier start, so it must not move the last
    // use back from fixed to began.
    QCoro::waitFor(std::move(*slowWarmUp));
    EXPECT_EQ(client->lastUsed(), fixed);

    // A failed warm-up leaves the last use alone.
    auto failing = client->startWarm(fixed.addSecs(30));
    // Thirty seconds after the fix is past the twenty, so this warm-up does go out and meets the
    // 500.
    ASSERT_TRUE(failing.has_value());
    QCoro::waitFor(std::move(*failing));
    EXPECT_EQ(client->lastUsed(), fixed);
    EXPECT_EQ(service->requests(QStringLiteral("/health")).size(), 2u);
}

TEST_F(HTTPFixClientTest, KeyStorageProblemsAreRecordedAndAnUnreadableStoreSendsNothing)
{
    start();
    fakes::FakeKeyStore keys;
    // The store fails on reading, which is not the same as holding no key: the client must not
    // take it as a reason to register.
    keys.loadError = KeychainError{keychain_status::interactionNotAllowed};
    auto client = makeClient(keys);

    const FixClientResult unreadable = fix(*client, QStringLiteral("teh"));
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error(), FixClientError::keyStoreUnreadable());
    EXPECT_EQ(unreadable.error().userMessage(), QStringLiteral("Can't read your device key"));
    // The recorded problem names the step that failed and the status number, here read and -25308.
    EXPECT_EQ(client->keyStorageProblem(), QStringLiteral("read: keychain status -25308"));
    EXPECT_TRUE(service->requests().empty());

    // The next fix reads the store again; a key that cannot be saved still serves this process.
    keys.loadError.reset();
    keys.saveError = KeychainError{keychain_status::notAvailable};
    EXPECT_TRUE(fix(*client, QStringLiteral("teh")).ok());
    EXPECT_TRUE(fix(*client, QStringLiteral("teh")).ok());
    // One load failed and one found nothing; the third fix uses the key held in memory and does
    // not read the store.
    EXPECT_EQ(keys.loads, 2);
    EXPECT_EQ(client->keyStorageProblem(), QStringLiteral("save: keychain status -25291"));
    EXPECT_EQ(service->requests(QStringLiteral("/v1/devices")).size(), 1u);
    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 2u);
    // Equal headers show that the unsaved key was reused, in line with the single registration
    // above.
    EXPECT_EQ(fixes[0].header(QStringLiteral("authorization")), fixes[1].header(QStringLiteral("authorization")));
}

TEST_F(HTTPFixClientTest, ProductionTrustRefusesTheTestCertificateBeforeAnythingIsSent)
{
    start();
    MemoryKeyStore keys(QStringLiteral("k"));
    HTTPFixClient client(service->baseURL(), keys, 8000ms); // Qt's default verification, system CAs only

    const FixClientResult result = fix(client, QStringLiteral("private text"));
    ASSERT_FALSE(result.ok());
    // The handshake comes before any HTTP, so the failure keeps both the stored key and the text
    // from leaving, and the service records no request.
    EXPECT_EQ(result.error(), FixClientError::network(networkCode(QNetworkReply::SslHandshakeFailedError)));
    EXPECT_TRUE(service->requests().empty());
}

} // namespace
} // namespace mendra
