#pragma once
#include <QString>

namespace mendra {

// The subsystem every log line is filed under.
inline constexpr const char* kLogSubsystem = "app.mendra.mac";

enum class LogCategory { app, paste, install, fonts, brand };
enum class LogLevel { debug, info, notice, error };

QString categoryName(LogCategory category);

// Where log lines go: journald on a running system, a recorder in tests, stderr as a fallback.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogCategory category, LogLevel level, const QString& message) = 0;
};

// Lines on standard error, prefixed with subsystem and category.
class StderrLogSink final : public LogSink {
public:
    void write(LogCategory category, LogLevel level, const QString& message) override;
};

// One logger per area. Messages hold lengths, counts and names only, never the user's text.
class Logger {
public:
    Logger(LogSink& sink, LogCategory category) : sink_(&sink), category_(category) {}

    void log(const QString& message) const { sink_->write(category_, LogLevel::notice, message); }
    void info(const QString& message) const { sink_->write(category_, LogLevel::info, message); }
    void debug(const QString& message) const { sink_->write(category_, LogLevel::debug, message); }
    void error(const QString& message) const { sink_->write(category_, LogLevel::error, message); }

    LogCategory category() const { return category_; }

private:
    LogSink* sink_;
    LogCategory category_;
};

// The Boolean form of a log argument: "true" or "false".
inline QString logBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace mendra
