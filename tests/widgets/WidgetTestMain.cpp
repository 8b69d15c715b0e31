#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need a QApplication; linked in as an object, this main takes the place of the shared one.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
