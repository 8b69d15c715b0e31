/*
 * Gathers log lines in memory in the order written, so a test can search their messages; the
 * searches ignore category and level, which stay readable on each line.
 */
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
    int count(const QString& text) const
    {
        // Counts lines, not occurrences: a message holding the text twice adds one.
        int n = 0;
        for (const auto& l : lines)
            n += l.message.contains(text) ? 1 : 0;
        return n;
    }
    std::vector<Line> lines;
};

} // namespace mendra::fakes
