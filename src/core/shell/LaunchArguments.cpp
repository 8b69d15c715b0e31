/*
 * Reads the arguments in one pass, so the flags and the URL may come in any order, and whatever is
 * neither is skipped without an error.
 */
#include "shell/LaunchArguments.h"

#include <QUrl>

namespace mendra {

LaunchArguments LaunchArguments::parse(const QStringList& arguments)
{
    LaunchArguments parsed;
    for (const QString& argument : arguments) {
        if (argument == noOnboardingFlag)
            parsed.noOnboarding = true;
        else if (argument == noMoveCheckFlag)
            parsed.noMoveCheck = true;
        else if (!parsed.url && !argument.startsWith(u'-') && !QUrl(argument).scheme().isEmpty())
            parsed.url = argument;
    }
    return parsed;
}

} // namespace mendra
