#pragma once
#include "support/Logger.h"

namespace mendra {

// Log lines to journald with SUBSYSTEM, CATEGORY and PRIORITY fields.
class JournaldLogSink final : public LogSink {
public:
    void write(LogCategory category, LogLevel level, const QString& message) override;
};

// journald when its socket is there, else standard error.
std::unique_ptr<LogSink> makeSystemLogSink();

} // namespace mendra
