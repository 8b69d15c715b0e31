/*
 * Checks the parsing of URLs into routes and of byte lines into messages; both parsers answer with
 * an empty optional for input they refuse. The two are linked: a url line whose address has no
 * route is refused as a message too.
 */
#include "shell/InstanceMessage.h"
#include "shell/URLRoute.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(URLRoute, OnlyTheOwnSchemeAndTwoHosts)
{
    const struct {
        QString url;
        std::optional<URLRoute::Value> expected;
    } cases[] = {
        {"mendra://settings", URLRoute::settings},
        {"mendra://welcome", URLRoute::welcome},
        {"mendra://settings/", URLRoute::settings},
        {"mendra://other", std::nullopt},
        {"mendra:", std::nullopt},
        {"mendra://", std::nullopt},
        {"other://settings", std::nullopt},
        {"MENDRA://settings", std::nullopt},
        {"https://settings", std::nullopt},
        {"settings", std::nullopt},
        {"", std::nullopt},
        {"mendra://set tings", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto route = URLRoute::of(c.url);
        // The route is turned into an optional of its enum value, so that accepted and refused
        // URLs compare against the same column of the table.
        EXPECT_EQ(route ? std::optional<URLRoute::Value>(*route) : std::nullopt, c.expected);
    }
}

TEST(InstanceMessage, RoundTripsTheTwoMessages)
{
    for (const auto& message : {InstanceMessage::reopen(), InstanceMessage::openURL("mendra://settings"),
                                InstanceMessage::openURL("mendra://welcome")}) {
        SCOPED_TRACE(message.encode().toStdString());
        EXPECT_EQ(InstanceMessage::decode(message.encode()), message);
    }
}

TEST(InstanceMessage, RefusesEverythingElse)
{
    // The entry with '\0' is joined from pieces because a QByteArray made from a literal ends at
    // the first NUL. The last entry is maxBytes + 5 bytes long, counting "url " and the line end.
    const QByteArray refused[] = {
        "reopen",                           // no line end
        "reopen\nreopen\n",                 // two messages
        "Reopen\n",
        "url mendra://other\n",             // leads nowhere
        "url https://example.org/settings\n",
        QByteArray("url mendra://settings") + '\0' + "x\n",
        "quit\n",
        "\n",
        "url " + QByteArray(InstanceMessage::maxBytes, 'a') + "\n",
    };
    for (const auto& line : refused) {
        SCOPED_TRACE(line.left(60).toStdString());
        EXPECT_EQ(InstanceMessage::decode(line), std::nullopt);
    }
}
