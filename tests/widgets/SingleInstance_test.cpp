/*
 * Runs several SingleInstance objects in one process against one socket path. The first to claim
 * the path serves it; later claims hand their message over and report forwarded, and the message
 * reaches the first one's onMessage through the event loop. The tests also cover malformed input,
 * a leftover file at the path, and the permissions of the socket and its folder.
 */
#include "shell/SingleInstance.h"

#include "fakes/TestSleepers.h"

#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mendra;

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // The temporary folder is new for each test, so no socket carries over.
    QString path() const { return folder.path() + QStringLiteral("/instance"); }
};

TEST_F(SingleInstanceTest, TheSecondLaunchHandsItsRequestToTheFirst)
{
    SingleInstance first(path());
    std::vector<InstanceMessage> received;
    first.onMessage = [&](const InstanceMessage& message) { received.push_back(message); };
    ASSERT_EQ(first.claim(InstanceMessage::reopen()), SingleInstance::Role::first);

    // The socket admits nobody but the user.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // The mask keeps the group and other bits: 0600 leaves 0, while 0660 would leave 060.
    EXPECT_EQ(info.st_mode & 077, 0u);

    SingleInstance second(path());
    EXPECT_EQ(second.claim(InstanceMessage::openURL("mendra://settings")), SingleInstance::Role::forwarded);
    SingleInstance third(path());
    EXPECT_EQ(third.claim(InstanceMessage::reopen()), SingleInstance::Role::forwarded);
    // Delivery needs the event loop, so a forwarded claim does not mean the handler has run yet.
    ASSERT_TRUE(fakes::spinUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], InstanceMessage::openURL("mendra://settings"));
    EXPECT_EQ(received[1], InstanceMessage::reopen());
}

TEST_F(SingleInstanceTest, OtherLinesAndSilentPeersAreDropped)
{
    SingleInstance first(path());
    int received = 0;
    first.onMessage = [&](const InstanceMessage&) { ++received; };
    ASSERT_EQ(first.claim(InstanceMessage::reopen()), SingleInstance::Role::first);

    // In turn: a URL of another scheme, an unknown word, more than maxBytes without a line end,
    // and "reopen" lacking its newline. The last never completes a line, so only the read timeout
    // ends it, hence the long wait below.
    for (const QByteArray& line : {QByteArray("url file:///etc/passwd\n"), QByteArray("quit\n"),
                                   QByteArray(InstanceMessage::maxBytes + 10, 'x'), QByteArray("reopen")}) {
        QLocalSocket peer;
        peer.connectToServer(path());
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(line);
        ASSERT_TRUE(peer.waitForBytesWritten(2000));
        // The server closes every connection once it has a line, too much, or nothing for a while.
        ASSERT_TRUE(fakes::spinUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; },
                                     SingleInstance::readTimeoutMs + 2000));
    }
    EXPECT_EQ(received, 0);
}

TEST_F(SingleInstanceTest, ASocketLeftByAnEndedProgramIsTakenOver)
{
    {
        // A file where the socket would be, with nobody serving it.
        QFile stale(path());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(path());
    EXPECT_EQ(first.claim(InstanceMessage::reopen()), SingleInstance::Role::first);
    SingleInstance second(path());
    // Being forwarded proves that the first really listens at the path it took over.
    EXPECT_EQ(second.claim(InstanceMessage::reopen()), SingleInstance::Role::forwarded);
}

TEST(SingleInstanceFolder, ThePrivateFolderAdmitsOnlyTheUser)
{
    QTemporaryDir runtime;
    // Set before the call, which derives the path from it and creates the folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto path = SingleInstance::defaultSocketPath();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, runtime.path() + QStringLiteral("/mendra/instance"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(runtime.path() + QStringLiteral("/mendra")).constData(), &info), 0);
    // Masking with 0777 drops the file type bits; the rest must be exactly 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
