#pragma once
#include "support/Logger.h"

#include <vector>

namespace mendra::fakes {

// Keeps every line written, for assertions on log output.
class RecordingLogSink final : public LogSink {
public:
    struct Line {
        LogCategory category;
        LogLevel level;
        QString message;
    };
    void write(LogCategory category, LogLevel level, const QString& message) override
    {
        lines.push_back({category, level, message});
    }
    bool contains(const QString& text) const
    {
        for (const auto& l : lines)
            if (l.message.contains(text))
                return true;
        return false;
    }
    std::vector<Line> lines;
};

} // namespace mendra::fakes
