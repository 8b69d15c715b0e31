/*
 * Sends each log line to journald as one structured entry, and picks at creation between that sink
 * and standard error.
 */
#include "desktop/JournaldLogSink.h"

#include <QFileInfo>

#include <memory>
#include <syslog.h>
#include <systemd/sd-journal.h>

namespace mendra {

namespace {
int priority(LogLevel level)
{
    switch (level) {
    case LogLevel::debug: return LOG_DEBUG;
    case LogLevel::info: return LOG_INFO;
    case LogLevel::notice: return LOG_NOTICE;
    case LogLevel::error: return LOG_ERR;
    }
    // Reached only by a value outside the four cases above.
    return LOG_NOTICE;
}
} // namespace

void JournaldLogSink::write(LogCategory category, LogLevel level, const QString& message)
{
    // The message goes through %s, so percent signs in it are not read as formats. The temporary
    // byte arrays live until the call returns, and the closing nullptr ends the field list.
    sd_journal_send("MESSAGE=%s", message.toUtf8().constData(), "PRIORITY=%i", priority(level), "SUBSYSTEM=%s",
                    kLogSubsystem, "CATEGORY=%s", categoryName(category).toUtf8().constData(),
                    "SYSLOG_IDENTIFIER=mendra", nullptr);
}

std::unique_ptr<LogSink> makeSystemLogSink()
{
    if (QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket")))
        return std::make_unique<JournaldLogSink>();
    return std::make_unique<StderrLogSink>();
}

} // namespace mendra
