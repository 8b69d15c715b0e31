#include "views/UiEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Mendra_UiPlugin)

// View tests need a GUI application; Qt Quick draws with its software renderer, as the program does.
int main(int argc, char** argv)
{
    mendra::UiEnvironment::useSoftwareRenderer();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
