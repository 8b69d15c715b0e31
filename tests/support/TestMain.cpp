#include <gtest/gtest.h>

#include <QCoreApplication>

// Every test binary gets an application object, so timers, signals and coroutines run on its event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
