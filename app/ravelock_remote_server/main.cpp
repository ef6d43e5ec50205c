// ravelock-remote-server: serves the remote tables on 127.0.0.1 for a local game, re-reading each
// file per request, with faults on demand (latency, failures, statuses, cut-short JSON, huge or
// hanging answers) to see how the game copes.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http_library.h"
#include "engine/platform/resources.h"
#include "remote/remote_config.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "/RemoteConfigs/Ravelock/";
// 256 MiB, or 268435456 bytes; a huge answer is built whole in memory, so this also bounds what
// one request takes.
constexpr long long kMaxHugeBytes = 256ll << 20;

// "FILE=VALUE" flags and plain FILE flags, each FILE a name in the folder or "*".
struct FileFlags {
  std::map<std::string, int> status;
  std::map<std::string, long long> huge;
  std::vector<std::string> badJson, hang;
};

// The exact name wins over "*": with *=500 and a.json=404, a.json gets 404 and the others 500. The
// pointer leads into the map, which must stay unchanged while it is used; null means no entry.
template <typename T>
const T* Lookup(const std::map<std::string, T>& m, const std::string& name) {
  if (auto it = m.find(name); it != m.end()) return &it->second;
  if (auto it = m.find("*"); it != m.end()) return &it->second;
  return nullptr;
}

bool Names(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name || n == "*") return true;
  return false;
}

// Accepts a name only if it stays a single entry of the folder once joined to it: a.json passes,
// while .hidden, a/b and a..b do not.
bool SafeName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find("..") == std::string::npos &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// "NAME=NUMBER" into the map; false with a message when malformed.
bool ParsePairs(const std::vector<std::string>& pairs, long long lo, long long hi, const char* flag,
                std::map<std::string, long long>& out, std::string& error) {
  for (const std::string& p : pairs) {
    // The last "=" splits the pair, so a file name may hold one itself: a=b.json=404 is the file
    // a=b.json with 404.
    const std::size_t eq = p.rfind('=');
    std::string name = eq == std::string::npos ? "" : p.substr(0, eq);
    long long value = 0;
    std::size_t used = 0;
    try {
      if (eq != std::string::npos) value = std::stoll(p.substr(eq + 1), &used);
    } catch (...) {
      // stoll throws when there are no digits or the number is too large; a used count of 0 makes
      // the check below refuse the pair.
      used = 0;
    }
    // The whole value must be digits stoll consumed: for a.json=50x it uses 2 of 3 characters and
    // the pair is refused. Without a "=" the name is empty, which ends the test before eq enters
    // the arithmetic.
    if (name.empty() || used == 0 || used != p.size() - eq - 1 || value < lo || value > hi ||
        (name != "*" && !SafeName(name))) {
      error = std::string(flag) + " takes FILE=N with N from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not \"" + p + "\"";
      return false;
    }
    // When a name is given twice, the later value replaces the earlier.
    out[name] = value;
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  // The error-code form does not throw, so a missing file or a folder becomes an empty result,
  // which the handler answers with 404.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  int port = 8765;
  std::string latency;
  double failRate = 0;
  std::uint64_t seed = 1;
  std::vector<std::string> statusFlags, hugeFlags;
  FileFlags faults;
  CLI::App cli{"Serves Ravelock's remote tables on 127.0.0.1 (GET /RemoteConfigs/Ravelock/<file>).",
               "ravelock-remote-server"};
  cli.add_option("--root", root, "Folder of the table files (default: the content's remote/)");
  cli.add_option("--port", port, "Port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
  cli.add_option("--latency-ms", latency, "Wait MIN or MIN:MAX milliseconds before each answer");
  cli.add_option("--fail-rate", failRate, "Answer this share of requests with 503")->check(CLI::Range(0.0, 1.0));
  cli.add_option("--seed", seed, "Seed of the latency and failure draws");
  cli.add_option("--status", statusFlags, "FILE=CODE: answer FILE (or *) with this status")->take_all();
  cli.add_option("--bad-json", faults.badJson, "FILE: serve FILE (or *) cut in half")->take_all();
  cli.add_option("--huge", hugeFlags, "FILE=BYTES: serve FILE (or *) as this many bytes")->take_all();
  cli.add_option("--hang", faults.hang, "FILE: never answer FILE (or *)")->take_all();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    // Help ends with 0; every parse error becomes 2, the same status refuse gives.
    return code == 0 ? 0 : 2;
  }
  auto refuse = [](const std::string& why) {
    std::fprintf(stderr, "ravelock-remote-server: %s\n", why.c_str());
    return 2;
  };
  int latencyMin = 0, latencyMax = 0;
  if (!latency.empty()) {
    char colon = 0, rest = 0;
    // The last %c matches only when text is left over: 250 gives 1, 100:300 gives 3, 100:300x
    // gives 4 and is refused. A lone number is used as both ends, which makes the wait fixed.
    int n = std::sscanf(latency.c_str(), "%d%c%d%c", &latencyMin, &colon, &latencyMax, &rest);
    if (n == 1) latencyMax = latencyMin;
    if (!(n == 1 || (n == 3 && colon == ':')) || latencyMin < 0 || latencyMax < latencyMin || latencyMax > 600'000)
      return refuse("--latency-ms takes MIN or MIN:MAX milliseconds (0 to 600000), not \"" + latency + "\"");
  }
  std::string error;
  std::map<std::string, long long> statuses;
  if (!ParsePairs(statusFlags, 100, 599, "--status", statuses, error) ||
      !ParsePairs(hugeFlags, 1, kMaxHugeBytes, "--huge", faults.huge, error))
    return refuse(error);
  // The codes were limited to 100 to 599 above, so narrowing them to int loses nothing.
  for (auto& [name, code] : statuses) faults.status[name] = static_cast<int>(code);
  // These flags carry no value and do not pass through ParsePairs, so their names are checked
  // here.
  for (const auto* list : {&faults.badJson, &faults.hang}) {
    for (const std::string& name : *list)
      if (name != "*" && !SafeName(name)) return refuse("\"" + name + "\" is not a file name in the folder");
  }
  fs::path folder = root;
  if (root.empty()) {
    auto resources = engine::Resources::Find();
    if (!resources) return refuse(resources.ErrorMessage());
    folder = resources->Root() / "remote";
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return refuse("no folder " + folder.string());

  std::vector<std::string> missing;
  for (const auto& [key, path] : Pellion::RemoteConfig::dataPaths) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!fs::is_regular_file(folder / name, ec)) missing.push_back(name);
  }
  // Missing tables are only reported: files are looked up on each request, so one added later is
  // served without a restart.
  if (!missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "ravelock-remote-server: %zu of the game's tables are missing in %s (answered 404): %s\n",
                 missing.size(), folder.string().c_str(), names.c_str());
  }

  // SIGINT and SIGTERM end the server from one waiting thread; every other thread blocks them.
  sigset_t signals;
  // The mask is set before any thread is started because new threads inherit it; otherwise a
  // signal could reach one of them and end the process at once.
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Guards both the random generator and the stopping flag, since handlers run on several threads.
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::mt19937_64 random(seed);
  httplib::Server server;
  server.set_keep_alive_max_count(1);
  // The faults apply in a fixed order: bad name, delay or hang, requested status, random failure,
  // missing file, cut JSON, huge body. A file under both --bad-json and --huge is therefore cut,
  // not enlarged.
  server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    // A path outside the prefix gives an empty name, which SafeName turns down, so it ends as 404.
    std::string name = path.starts_with(kPrefix) ? path.substr(kPrefix.size()) : std::string();
    int wait = 0;
    bool fail = false;
    {
      std::lock_guard lock(mutex);
      // Drawn before the name is checked, so a request that ends as 404 uses up draws of the
      // seeded sequence too.
      if (latencyMax > 0) wait = std::uniform_int_distribution<int>(latencyMin, latencyMax)(random);
      if (failRate > 0) fail = std::uniform_real_distribution<double>(0, 1)(random) < failRate;
    }
    auto answer = [&](int status, std::string body, const char* type, const char* note) {
      response.status = status;
      response.set_content(std::move(body), type);
      std::printf("GET %s -> %d%s (%zu bytes)\n", path.c_str(), status, note, response.body.size());
      std::fflush(stdout);
    };
    if (!SafeName(name)) return answer(404, "not found\n", "text/plain", "");
    {
      std::unique_lock lock(mutex);
      const bool hang = Names(faults.hang, name);
      if (hang || wait > 0) {
        // The wait releases the mutex, so other requests go on meanwhile, and a shutdown wakes it
        // early.
        stopped.wait_for(lock, hang ? std::chrono::hours(24) : std::chrono::milliseconds(wait),
                         [&] { return stopping; });
        if (stopping) return answer(503, "stopping\n", "text/plain", " (stopping)");
      }
    }
    if (const int* code = Lookup(faults.status, name)) return answer(*code, "status on request\n", "text/plain", "");
    if (fail) return answer(503, "failure on request\n", "text/plain", " (fail rate)");
    std::optional<std::string> text = ReadFile(folder / name);
    if (!text) return answer(404, "not found\n", "text/plain", "");
    if (Names(faults.badJson, name))
      return answer(200, text->substr(0, text->size() / 2), "application/json", " (cut)");
    if (const long long* bytes = Lookup(faults.huge, name)) {
      std::string body = "{\"pad\": \"";
      // For 100 bytes the body grows to 98 and the two closing characters complete it. The floor
      // of 12 keeps the 9 opening characters whole, so --huge with 1 still sends 12 bytes of valid
      // JSON.
      body.resize(static_cast<std::size_t>(std::max<long long>(*bytes, 12)) - 2, 'x');
      body += "\"}";
      return answer(200, std::move(body), "application/json", " (huge)");
    }
    answer(200, std::move(*text), "application/json", "");
  });

  // Port 0 yields the port the system picked, which the line printed below tells the user.
  const int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "ravelock-remote-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::thread waiter([&] {
    int got = 0;
    sigwait(&signals, &got);
    {
      std::lock_guard lock(mutex);
      // Set under the mutex so that a handler about to wait cannot miss it; the handlers are woken
      // before the server is told to stop.
      stopping = true;
    }
    stopped.notify_all();
    server.stop();
  });
  std::printf("listening on http://127.0.0.1:%d/RemoteConfigs/\n", bound);
  std::fflush(stdout);
  server.listen_after_bind();
  // Ended by a signal: the waiter has run. Ended otherwise: wake it.
  {
    std::lock_guard lock(mutex);
    // The signal is blocked in all threads, so it stays pending until sigwait takes it; without it
    // the join would wait for ever.
    if (!stopping) kill(getpid(), SIGTERM);
  }
  waiter.join();
  return 0;
}
