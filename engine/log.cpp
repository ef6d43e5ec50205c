/*
 * Filters lines by level and passes them to the installed sink, or to stderr without one.
 * LogCapture borrows both the sink and the level for its lifetime, so nested captures must end in
 * reverse order.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;  // lines may come from SDK worker threads
LogSink gSink;
LogLevel gLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Info:
      return "";
    case LogLevel::Debug:
      return "debug: ";
  }
  return "";
}
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = level; }
LogLevel GetLogLevel() { return gLevel; }

// On failure `out` keeps its old value.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "error")
    out = LogLevel::Error;
  else if (text == "warning")
    out = LogLevel::Warning;
  else if (text == "info")
    out = LogLevel::Info;
  else if (text == "debug")
    out = LogLevel::Debug;
  else
    return false;
  return true;
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(gMutex);
  LogSink previous = std::move(gSink);
  gSink = std::move(sink);
  return previous;
}

void LogLine(LogLevel level, std::string_view text) {
  // Larger values are more detailed: at Info (2), Debug (3) is dropped and Warning (1) passes.
  if (level > gLevel) return;
  std::lock_guard lock(gMutex);
  if (gSink) {
    // The sink runs with gMutex held, so it must not write a line or replace the sink itself.
    gSink(level, text);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : previousLevel_(GetLogLevel()) {
  SetLogLevel(LogLevel::Debug);
  previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
    text_ += Prefix(level);
    text_ += line;
    text_ += '\n';
  });
}

LogCapture::~LogCapture() {
  // The sink captures `this`, so it has to be replaced before text_ is destroyed.
  SetLogSink(std::move(previous_));
  SetLogLevel(previousLevel_);
}

int LogCapture::Count(std::string_view needle) const {
  // An empty needle would match without moving forward, and the loop would not end.
  if (needle.empty()) return 0;
  int n = 0;
  // Matches do not overlap: "aa" is counted twice in "aaaa".
  for (size_t at = text_.find(needle); at != std::string::npos; at = text_.find(needle, at + needle.size())) ++n;
  return n;
}

}  // namespace engine
