#include "shell/Application.h"

#include <QtQml/QQmlExtensionPlugin>

// The views' QML module is linked in statically.
Q_IMPORT_QML_PLUGIN(Mendra_UiPlugin)

int main(int argc, char** argv)
{
    mendra::Application application(argc, argv);
    return application.run();
}
