/*
 * Chooses the address the remote tables come from and checks addresses and texts. The command line
 * wins over the environment, which wins over the game's content; an address from the last two must
 * pass CheckRemoteConfigAddress or is dropped with a warning.
 */
#include "remote/remote_config_settings.h"

#include <cctype>

#include "engine/log.h"
#include "engine/platform/json_load.h"

namespace Pellion {
namespace {

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return dots == 3;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

engine::Status CheckRemoteConfigAddress(std::string_view address) {
  std::string why;
  // Has to come first, because the split below relies on "://" being present.
  if (engine::WebClient::CheckUrl(address, &why) != engine::WebError::None)
    return engine::Fail("\"" + std::string(address) + "\" is not a web address (" + why + ")");
  const std::size_t schemeEnd = address.find("://");
  const std::string scheme = Lower(address.substr(0, schemeEnd));
  std::string_view rest = address.substr(schemeEnd + 3);
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (authority.find('@') != std::string_view::npos)
    return engine::Fail("the remote configuration address must not carry a user name or password");
  if (path.find('?') != std::string_view::npos || path.find('#') != std::string_view::npos)
    return engine::Fail("the remote configuration address must not carry a query or a fragment");
  std::string host = Lower(authority);
  // A bracketed IPv6 host has colons of its own, so it ends at the bracket: [::1]:8080 gives
  // [::1].
  if (host.starts_with("[")) {
    host = host.substr(0, host.find(']') + 1);
  } else if (std::size_t colon = host.find(':'); colon != std::string::npos) {
    host.resize(colon);
  }
  if (scheme != "https" && !(scheme == "http" && IsLoopbackHost(host)))
    return engine::Fail("\"" + std::string(address) + "\" must be https, or http to this machine (127.0.0.1)");
  // An address with no slash after the host has an empty path and fails here. Unlike scheme and
  // host, the path is compared with its case.
  if (!path.ends_with("/RemoteConfigs/"))
    return engine::Fail("\"" + std::string(address) + "\" must end in \"/RemoteConfigs/\"");
  return engine::Success();
}

std::string ChooseRemoteConfigAddress(const std::string& commandLine, const std::optional<std::string>& environment,
                                      const std::string& content) {
  if (!commandLine.empty()) return commandLine;
  auto use = [](const std::string& address, const char* source) -> std::string {
    if (engine::Status ok = CheckRemoteConfigAddress(address); !ok) {
      engine::LogWarning("remote tables: ", source, " is ignored: ", ok.ErrorMessage());
      return {};
    }
    return address;
  };
  // A refused environment address ends the choice with an empty result; the content's address is
  // not tried in its place. An empty variable counts as unset.
  if (environment && !environment->empty()) return use(*environment, "RAVELOCK_REMOTE_CONFIG_URL");
  if (!content.empty()) return use(content, "\"remoteConfigAddress\" in game.json");
  return {};
}

std::string WithoutQuotedText(std::string message) {
  if (std::size_t at = message.find("; last read: "); at != std::string::npos) message.resize(at);
  return message;
}

engine::Status CheckJsonObject(std::string_view key, std::string_view text) {
  auto json = engine::ParseJson(text, key);
  if (!json) return engine::Fail(json.ErrorMessage());
  // A text such as [] is valid JSON and parses, but is refused here; the object's fields are not
  // looked at.
  if (!json->is_object()) return engine::Fail(std::string(key) + ": expected a JSON object");
  return engine::Success();
}

}  // namespace Pellion
