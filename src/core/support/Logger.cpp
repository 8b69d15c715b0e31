/*
 * Prints each log message as one line on standard error, so an error in paste comes out as
 * "app.mendra.mac[paste] error: " and the message.
 */
#include "support/Logger.h"

#include <cstdio>

namespace mendra {

QString categoryName(LogCategory category)
{
    switch (category) {
    case LogCategory::app: return QStringLiteral("app");
    case LogCategory::paste: return QStringLiteral("paste");
    case LogCategory::install: return QStringLiteral("install");
    case LogCategory::fonts: return QStringLiteral("fonts");
    case LogCategory::brand: return QStringLiteral("brand");
    }
    return QStringLiteral("app");
}

void StderrLogSink::write(LogCategory category, LogLevel level, const QString& message)
{
    // Only errors are marked; debug, info and notice lines look alike.
    const char* levelText = level == LogLevel::error ? " error" : "";
    std::fprintf(stderr, "%s[%s]%s: %s\n", kLogSubsystem, qPrintable(categoryName(category)), levelText,
                 qPrintable(message));
}

} // namespace mendra
