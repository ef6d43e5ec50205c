#pragma once
// The engine's levelled log. Lines go to stderr unless a sink is installed (tests capture them).
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Lines above this level are dropped.
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
/// Parses "error", "warning", "info" or "debug"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
/// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);
void LogLine(LogLevel level, std::string_view text);

namespace detail {
template <typename... Args>
std::string Concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
}  // namespace detail

/// Streams every argument into one line: LogInfo("loaded ", n, " values").
template <typename... Args>
void LogError(const Args&... a) {
  LogLine(LogLevel::Error, detail::Concat(a...));
}
template <typename... Args>
void LogWarning(const Args&... a) {
  LogLine(LogLevel::Warning, detail::Concat(a...));
}
template <typename... Args>
void LogInfo(const Args&... a) {
  if (GetLogLevel() >= LogLevel::Info) LogLine(LogLevel::Info, detail::Concat(a...));
}
template <typename... Args>
void LogDebug(const Args&... a) {
  if (GetLogLevel() >= LogLevel::Debug) LogLine(LogLevel::Debug, detail::Concat(a...));
}

/// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& Text() const { return text_; }
  bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  int Count(std::string_view needle) const;

 private:
  std::string text_;
  LogSink previous_;
  LogLevel previousLevel_;
};

}  // namespace engine
