/*
 * Starts the fixing service in each test and talks to it through HTTPFixClient, so a check covers
 * both the service's answer and how the client reads it. Demo answers are compared word for word,
 * one service is asked to do without TLS, and two more are started with limits that make them
 * exit. ok() is checked before a base URL is used, and clients that speak TLS are given the test
 * CA.
 */
#include "fakes/AwaitResult.h"
// The local fixing service itself (tools/mendra-fixd): its demo answers and its bounds.
#include "fakes/FakeFixClient.h"
#include "fix/HTTPFixClient.h"
#include "support/LocalFixService.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using mendra::testing::LocalFixService;
using mendra::testing::TestCertificates;

namespace mendra {
namespace {

TEST(FixServiceTest, DemoAnswersFixCommonMisspellingsAndKeepTheUsersWords)
{
    LocalFixService service;
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    MemoryKeyStore keys;
    HTTPFixClient client(service.baseURL(), keys, 8000ms, TestCertificates::get().trustingTestCA());

    struct Case {
        const char* text;
        QStringList keep;
        const char* fixed;
        bool changed;
    };
    // SEPERATE comes back as SEPARATE, so the case of the word survives the fix. In the second row
    // teh is on the keep list: only recieve is corrected, and changed is still true.
    const std::vector<Case> cases{
        {"Teh adress, i think, is SEPERATE.", {}, "The address, I think, is SEPARATE.", true},
        {"I recieve teh mail", {QStringLiteral("teh")}, "I receive teh mail", true},
        {"Nothing to do here.", {}, "Nothing to do here.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FixClientResult result =
            fakes::awaitResult(client.fix(QString::fromUtf8(c.text), FixLanguage::auto_, c.keep));
        ASSERT_TRUE(result.ok()) << result.error().shortDescription().toStdString();
        EXPECT_EQ(result->fixed, QString::fromUtf8(c.fixed));
        EXPECT_EQ(result->changed, c.changed);
        EXPECT_FALSE(result->isFallback());
    }
}

TEST(FixServiceTest, ServesPlainHttpOnLoopbackWhenAsked)
{
    LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    EXPECT_EQ(service.baseURL().scheme(), QStringLiteral("http"));
    EXPECT_EQ(service.baseURL().host(), QStringLiteral("127.0.0.1"));
    MemoryKeyStore keys;
    // No test CA is passed, since there is no certificate to check over plain HTTP.
    HTTPFixClient client(service.baseURL(), keys, 8000ms);
    const FixClientResult result = fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::en));
    ASSERT_TRUE(result.ok()) << result.error().shortDescription().toStdString();
    EXPECT_EQ(result->fixed, QStringLiteral("the"));
}

TEST(FixServiceTest, StopsByItselfAfterItsRequestsOrItsTime)
{
    LocalFixService counted({}, {QStringLiteral("--max-requests"), QStringLiteral("2")});
    LocalFixService timed({}, {QStringLiteral("--max-seconds"), QStringLiteral("1")});
    ASSERT_TRUE(counted.ok()) << counted.error().toStdString();
    ASSERT_TRUE(timed.ok()) << timed.error().toStdString();

    // With a key already stored the client does not register, so the two fixes below are the two
    // requests the limit counts.
    MemoryKeyStore keys(QStringLiteral("k"));
    HTTPFixClient client(counted.baseURL(), keys, 8000ms, TestCertificates::get().trustingTestCA());
    EXPECT_TRUE(fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
    EXPECT_TRUE(fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
    EXPECT_TRUE(counted.waitForExit(5000));

    // Nothing is sent to this service, so its one-second limit alone has to end it.
    EXPECT_TRUE(timed.waitForExit(5000));
    EXPECT_TRUE(timed.requests().empty());
}

} // namespace
} // namespace mendra
