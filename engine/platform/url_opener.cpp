/*
 * Vets an address and hands it to a launcher as one element of an argument vector. Open calls
 * CheckUrl first and returns a refusal unchanged, so the launcher sees only addresses that passed
 * it. CheckUrl goes from length to characters, then scheme, then host, and the first failure
 * decides the message. A refusal is logged as a warning, a failed launch as an error, and both
 * reach the caller as a Status.
 */
#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/platform/printable.h"
#include "engine/platform/spawn_program.h"

namespace engine {

namespace {
constexpr size_t kMaxUrlLength = 4096;
// A refused address is shown in part, and as ASCII: it may be anything.
constexpr size_t kShownBytes = 200;

// Only the text side is folded, so prefix must be given in lower case. The size test comes first
// because std::equal would otherwise read past a short text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return std::tolower(static_cast<unsigned char>(t)) == p;
         });
}

bool IsAllowed(unsigned char c) {
  if (std::isalnum(c)) return true;
  return std::string_view("-._~:/?#@%+,=").find(static_cast<char>(c)) != std::string_view::npos;
}
}  // namespace

UrlOpener::UrlOpener()
    : launcher_([](const std::vector<std::string>& argv) -> Status {
        auto pid = SpawnProgram(argv);
        if (!pid) return Fail(pid.ErrorMessage());
        return Success();
      }) {}

Status UrlOpener::CheckUrl(std::string_view url) {
  if (url.empty()) return Fail("the address is empty");
  if (url.size() > kMaxUrlLength)
    return Fail("the address is longer than " + std::to_string(kMaxUrlLength) + " characters");
  for (unsigned char c : url) {
    // Runs over the whole address before the next loop, so the character quoted in that loop's
    // message is printable ASCII.
    if (c <= 0x20 || c >= 0x7f) return Fail("the address holds a space, control or non-ASCII character");
  }
  for (unsigned char c : url) {
    if (!IsAllowed(c)) return Fail(std::string("the address holds the character '") + static_cast<char>(c) + "'");
  }
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://"))
    schemeLength = 8;
  else if (StartsWithNoCase(url, "http://"))
    schemeLength = 7;
  else
    return Fail("only http and https addresses can be opened");
  std::string_view rest = url.substr(schemeLength);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority.substr(0, authority.find(':'));
  if (host.empty()) return Fail("the address has no host");
  return Success();
}

Status UrlOpener::Open(std::string_view url) {
  if (auto ok = CheckUrl(url); !ok) {
    LogWarning("refused to open URL \"", Printable(url, kShownBytes, HighBytes::Escape), "\": ", ok.ErrorMessage());
    return ok;
  }
  Status launched = launcher_({"xdg-open", std::string(url)});
  if (!launched)
    LogError("cannot open URL \"", Printable(url, kShownBytes, HighBytes::Escape), "\": ", launched.ErrorMessage());
  return launched;
}

}  // namespace engine
