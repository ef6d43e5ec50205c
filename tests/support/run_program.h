#pragma once
// Runs a program of ours with arguments and extra environment, for end-to-end tests.
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ProgramResult {
  int exitCode = -1;   ///< the exit status, or 128 + signal number
  std::string output;  ///< stdout and stderr together
};

/// Runs `program` (a path) with `args`; `env` entries ("NAME=value", or "NAME=" to unset NAME)
/// change the inherited environment.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

/// The path of `name` in a folder on PATH where it can be run, or empty.
std::string FindOnPath(const std::string& name);

/// The path of a program built in this tree, e.g. ProgramPath("app/ravelock/ravelock").
std::string ProgramPath(const std::string& relative);

/// The whole text of `file`, empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

/// How often `needle` stands in `text`, overlaps counted.
int CountOf(const std::string& text, const std::string& needle);

}  // namespace test_support
