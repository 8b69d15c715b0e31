// What this program asks of other programs' accessible objects, against a peer on a bus of our own that answers
// exactly as the AT-SPI interfaces declare their calls and refuses any call whose arguments differ
// (tests/e2e/fixtures/atspi_declared_peer.py): every call goes out as its interface declares it, nothing else
// goes out, and answers of another type are never taken.
#include "accessibility/AtspiCalls.h"
#include "accessibility/AtspiConnection.h"

#include "support/PrivateSecretService.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <dbus/dbus.h>
#include <gtest/gtest.h>

using namespace mendra;
using mendra::testing::PrivateSecretService;

namespace {

PrivateSecretService* const bus = static_cast<PrivateSecretService*>(
    ::testing::AddGlobalTestEnvironment(new PrivateSecretService(PrivateSecretService::Bus::own)));

const QString boxText = QStringLiteral("Hello w\u00f6rld \U0001F600");

// A call as it arrived: interface, member and argument signature (a property read: what it asked for).
QString arrived(const QJsonObject& call)
{
    QString line = call[QStringLiteral("interface")].toString() + QLatin1Char('.')
        + call[QStringLiteral("member")].toString() + QLatin1Char('(') + call[QStringLiteral("signature")].toString()
        + QLatin1Char(')');
    const QVariantList asked = call[QStringLiteral("asked")].toVariant().toList();
    for (const QVariant& name : asked)
        line += QLatin1Char(' ') + name.toString();
    return line;
}

// How a declared call arrives.
QString arrivingAs(const AtspiCalls::Declared& declared)
{
    if (declared.property)
        return QStringLiteral("org.freedesktop.DBus.Properties.Get(ss) ") + QLatin1String(declared.interface)
            + QLatin1Char(' ') + QLatin1String(declared.member);
    return QLatin1String(declared.interface) + QLatin1Char('.') + QLatin1String(declared.member) + QLatin1Char('(')
        + QLatin1String(declared.arguments) + QLatin1Char(')');
}

class AtspiCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus->unavailable().isEmpty()) << qPrintable(bus->unavailable());
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start(QStringLiteral("/usr/bin/python3"), {rig::fixture(QStringLiteral("atspi_declared_peer.py"))});
        const auto ready = next();
        ASSERT_TRUE(ready && ready->contains(QStringLiteral("ready"))) << "the peer did not come up";
        name_ = (*ready)[QStringLiteral("ready")].toString().toUtf8();
        DBusError error;
        dbus_error_init(&error);
        connection_ = dbus_connection_open_private(bus->address().toUtf8().constData(), &error);
        ASSERT_TRUE(connection_ && dbus_bus_register(connection_, &error)) << error.message;
    }
    void TearDown() override
    {
        if (connection_) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
        peer_.kill();
        peer_.waitForFinished(3000);
    }

    // The next line the peer printed.
    std::optional<QJsonObject> next(int timeoutMs = 10000)
    {
        while (!peer_.canReadLine())
            if (!peer_.waitForReadyRead(timeoutMs))
                return std::nullopt;
        return QJsonDocument::fromJson(peer_.readLine()).object();
    }
    // Every call the peer heard until now, as arrived() tells them. The peer prints each before it answers.
    QStringList heard()
    {
        QStringList calls;
        while (const auto call = next(200))
            calls.append(arrived(*call));
        return calls;
    }

    AtspiCalls callsTo(const char* path) { return AtspiCalls(connection_, name_.constData(), path); }

    QProcess peer_;
    QByteArray name_;
    DBusConnection* connection_ = nullptr;
};

} // namespace

TEST_F(AtspiCallsTest, EveryCallGoesOutAsItsInterfaceDeclaresItAndItsAnswerReads)
{
    AtspiCalls calls = callsTo("/box");
    const auto role = calls.role();
    const auto states = calls.states();
    const auto attributes = calls.attributes();
    const auto count = calls.count();
    const auto caret = calls.caret();
    const auto start = calls.text(0, 5);
    const auto whole = calls.text(0, -1);
    const auto selections = calls.selectionCount();
    const auto selection = calls.selection(0);
    const auto set = calls.setSelection(0, {1, 4});
    const auto added = calls.addSelection({2, 3});
    const auto removed = calls.removeSelection(0);
    const auto moved = calls.setCaret(2);
    const auto run = calls.attributeRun(0, false);
    const auto defaults = calls.defaultAttributes();
    const auto box = calls.characterExtents(2);
    const auto written = calls.setContents(boxText);
    calls.run();

    EXPECT_EQ(calls.answer(role), 79u);
    EXPECT_EQ(calls.answer(box), QRect(120, 50, 10, 20)) << "asked in screen coordinates";
    ASSERT_TRUE(calls.answer(states));
    EXPECT_EQ(calls.answer(states)->size(), 2);
    EXPECT_EQ(calls.answer(attributes), (QVariantMap{{QStringLiteral("id"), QStringLiteral("message")}}));
    EXPECT_EQ(calls.answer(count), boxText.toUcs4().size());
    EXPECT_EQ(calls.answer(caret), 3);
    EXPECT_EQ(calls.answer(start), QStringLiteral("Hello"));
    EXPECT_EQ(calls.answer(whole), boxText);
    EXPECT_EQ(calls.answer(selections), 1);
    EXPECT_EQ(calls.answer(selection), (TextOffsets::UnitRange{1, 4}));
    for (const auto taken : {set, added, removed, moved, written})
        EXPECT_EQ(calls.answer(taken), true);
    ASSERT_TRUE(calls.answer(run));
    EXPECT_EQ(calls.answer(run)->attributes, (QVariantMap{{QStringLiteral("weight"), QStringLiteral("700")}}));
    EXPECT_EQ(calls.answer(run)->range, (TextOffsets::UnitRange{0, 5}));
    EXPECT_EQ(calls.answer(defaults), (QVariantMap{{QStringLiteral("family-name"), QStringLiteral("Sans")}}));

    // What arrived is the catalogue and nothing else: no call of all an interface's properties, nothing it does
    // not declare.
    QSet<QString> declared;
    for (const AtspiCalls::Declared& call : AtspiCalls::catalogue())
        declared.insert(arrivingAs(call));
    const QStringList calls_heard = heard();
    EXPECT_EQ(QSet<QString>(calls_heard.cbegin(), calls_heard.cend()), declared) << qPrintable(calls_heard.join('\n'));
    EXPECT_EQ(calls_heard.size(), 17);
    for (const auto answered : {set, added, removed, moved, written})
        EXPECT_FALSE(calls.unanswered(answered));
}

TEST_F(AtspiCallsTest, AnswersOfAnotherTypeReadAsNone)
{
    AtspiCalls calls = callsTo("/odd");
    const auto role = calls.role();
    const auto states = calls.states();
    const auto attributes = calls.attributes();
    const auto count = calls.count();
    const auto caret = calls.caret();
    const auto text = calls.text(0, -1);
    const auto selections = calls.selectionCount();
    const auto selection = calls.selection(0);
    const auto set = calls.setSelection(0, {1, 4});
    const auto added = calls.addSelection({2, 3});
    const auto removed = calls.removeSelection(0);
    const auto moved = calls.setCaret(2);
    const auto run = calls.attributeRun(0, true);
    const auto defaults = calls.defaultAttributes();
    const auto box = calls.characterExtents(0);
    const auto written = calls.setContents(QStringLiteral("x"));
    calls.run();
    EXPECT_EQ(heard().size(), 16) << "every call reached the peer";
    EXPECT_EQ(calls.answer(box), std::nullopt);

    EXPECT_EQ(calls.answer(role), std::nullopt);
    EXPECT_EQ(calls.answer(states), std::nullopt);
    EXPECT_EQ(calls.answer(attributes), std::nullopt);
    EXPECT_EQ(calls.answer(count), std::nullopt);
    EXPECT_EQ(calls.answer(caret), std::nullopt);
    EXPECT_EQ(calls.answer(text), std::nullopt);
    EXPECT_EQ(calls.answer(selections), std::nullopt);
    EXPECT_EQ(calls.answer(selection), std::nullopt);
    for (const auto taken : {set, added, removed, moved, written})
        EXPECT_EQ(calls.answer(taken), std::nullopt);
    EXPECT_FALSE(calls.answer(run).has_value());
    EXPECT_EQ(calls.answer(defaults), std::nullopt);
}

// An offset a 32-bit argument cannot hold, an object that is not there and an application that is not there:
// nothing wrong goes out, and nothing reads as an answer.
TEST_F(AtspiCallsTest, CallsThatCannotBeMadeRightAreNotSent)
{
    {
        AtspiCalls calls = callsTo("/box");
        const auto text = calls.text(0, qint64(1) << 33);
        const auto caret = calls.setCaret(-(qint64(1) << 40));
        const auto run = calls.attributeRun(qint64(1) << 31, false);
        const auto box = calls.characterExtents(qint64(1) << 32);
        EXPECT_EQ(calls.messages(), (QList<DBusMessage*>{nullptr, nullptr, nullptr, nullptr}));
        calls.run();
        EXPECT_EQ(calls.answer(text), std::nullopt);
        EXPECT_EQ(calls.answer(caret), std::nullopt);
        EXPECT_FALSE(calls.answer(run).has_value());
        EXPECT_EQ(calls.answer(box), std::nullopt);
        EXPECT_FALSE(calls.unanswered(text)) << "a call never sent is not one left unanswered";
    }
    {
        AtspiCalls calls = callsTo("/nothing");
        const auto role = calls.role();
        calls.run();
        EXPECT_EQ(calls.answer(role), std::nullopt);
    }
    EXPECT_EQ(heard(), QStringList{QStringLiteral("org.a11y.atspi.Accessible.GetRole()")});
    {
        AtspiCalls calls(connection_, ":1.9999", "/box");
        const auto count = calls.count();
        calls.run();
        EXPECT_EQ(calls.answer(count), std::nullopt);
    }
}

// A write the program does not answer in time is told apart from one it refused: it may still be made when the
// program gets to it. The calls around it, answered, read as answered.
TEST_F(AtspiCallsTest, AWriteLeftUnansweredIsToldFromARefusedOne)
{
    MessagingTimeout bound(200);
    AtspiCalls calls = callsTo("/busy");
    const auto count = calls.count();
    const auto written = calls.setContents(QStringLiteral("fixed"));
    calls.run();
    EXPECT_EQ(calls.answer(count), boxText.toUcs4().size());
    EXPECT_FALSE(calls.unanswered(count));
    EXPECT_EQ(calls.answer(written), std::nullopt);
    EXPECT_TRUE(calls.unanswered(written));

    AtspiCalls refused = callsTo("/odd");
    const auto odd = refused.setContents(QStringLiteral("fixed"));
    refused.run();
    EXPECT_EQ(refused.answer(odd), std::nullopt);
    EXPECT_FALSE(refused.unanswered(odd)) << "an answer of another type is an answer";
}
