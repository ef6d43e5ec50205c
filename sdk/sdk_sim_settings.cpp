#include "sdk/sdk_sim_settings.h"

#include <cmath>

#include "engine/platform/json_load.h"

namespace sdk {
namespace {

using nlohmann::json;

constexpr std::string_view kViewNames[] = {"watch", "close-early", "display-fail", "reward-after-hidden"};

// Walks one file, remembering the first problem as "file: field: reason".
class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}
  bool Failed() const { return !error_.empty(); }
  engine::Error Error() const { return engine::Error{error_}; }

  void Fail(const std::string& field, const std::string& reason) {
    if (error_.empty()) error_ = std::string(source_) + ": " + field + ": " + reason;
  }

  // Only the keys named may appear in an object, so a misspelt field is not silently ignored.
  const json* Object(const json& parent, const std::string& field, std::initializer_list<std::string_view> keys) {
    if (!parent.is_object()) {
      Fail(field, "must be an object");
      return nullptr;
    }
    for (const auto& [k, v] : parent.items()) {
      bool known = false;
      for (std::string_view key : keys) known = known || key == k;
      if (!known) Fail(Join(field, k), "is not a known field");
    }
    return &parent;
  }

  void Number(const json& o, const std::string& base, const char* key, float& out, float low, float high) {
    if (!o.contains(key)) return;
    const json& v = o[key];
    const std::string field = Join(base, key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(field, "must be a number");
    const double d = v.get<double>();
    if (d < low || d > high) return Fail(field, "must be from " + Text(low) + " to " + Text(high));
    out = static_cast<float>(d);
  }

  void Money(const json& o, const std::string& base, const char* key, double& out) {
    if (!o.contains(key)) return;
    const json& v = o[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
      return Fail(Join(base, key), "must be a number of 0 or more");
    out = v.get<double>();
  }

  void Range(const json& o, const std::string& base, const char* key, std::pair<float, float>& out) {
    if (!o.contains(key)) return;
    const json& v = o[key];
    const std::string field = Join(base, key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return Fail(field, "must be two numbers [low, high] of seconds");
    const double a = v[0].get<double>(), b = v[1].get<double>();
    if (!(a >= 0) || !(b >= a) || !std::isfinite(b)) return Fail(field, "needs 0 <= low <= high");
    out = {static_cast<float>(a), static_cast<float>(b)};
  }

  static std::string Join(const std::string& base, std::string_view key) { return base + "." + std::string(key); }
  static std::string Text(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  std::string_view source_;
  std::string error_;
};

void ReadFormat(Reader& r, const json& o, const std::string& base, FormatSim& f) {
  if (!r.Object(o, base,
                {"fillRate", "loadLatency", "failures", "displayFailRate", "closeEarlyRate", "adLength", "skipTime",
                 "revenue", "networks"}))
    return;
  r.Number(o, base, "fillRate", f.fillRate, 0, 1);
  r.Range(o, base, "loadLatency", f.loadLatency);
  r.Number(o, base, "displayFailRate", f.displayFailRate, 0, 1);
  r.Number(o, base, "closeEarlyRate", f.closeEarlyRate, 0, 1);
  r.Number(o, base, "adLength", f.adLength, 1, 600);
  r.Number(o, base, "skipTime", f.skipTime, 0, 600);
  r.Money(o, base, "revenue", f.revenue);
  if (f.skipTime > f.adLength) r.Fail(base + ".skipTime", "must not be longer than adLength");
  if (o.contains("failures")) {
    const std::string field = base + ".failures";
    const json& v = o["failures"];
    if (!v.is_object() || v.empty()) return r.Fail(field, "must be an object of error names and weights");
    f.failures.clear();
    float total = 0;
    for (const auto& [name, weight] : v.items()) {
      auto code = ParseAdErrorCode(name);
      if (!code)
        return r.Fail(
            Reader::Join(field, name),
            "is not an error name (no-fill, network-error, timeout, internal-error, not-ready, already-showing)");
      if (!weight.is_number() || !(weight.get<double>() >= 0) || !std::isfinite(weight.get<double>()))
        return r.Fail(Reader::Join(field, name), "must be a weight of 0 or more");
      f.failures.emplace_back(*code, weight.get<float>());
      total += weight.get<float>();
    }
    if (total <= 0) return r.Fail(field, "needs at least one weight above 0");
  }
  if (o.contains("networks")) {
    const json& v = o["networks"];
    if (!v.is_array() || v.empty()) return r.Fail(base + ".networks", "must be a list of network names");
    f.networks.clear();
    for (const json& n : v) {
      if (!n.is_string() || n.get<std::string>().empty())
        return r.Fail(base + ".networks", "every network name must be a non-empty text");
      f.networks.push_back(n.get<std::string>());
    }
  }
}

void ReadLoads(Reader& r, const json& o, const char* key, std::deque<ScriptedLoad>& out) {
  if (!o.contains(key)) return;
  const std::string field = Reader::Join("mediation.script", key);
  if (!o[key].is_array()) return r.Fail(field, "must be a list");
  for (const json& v : o[key]) {
    const std::string text = v.is_string() ? v.get<std::string>() : "";
    if (text == "fill") {
      out.push_back({true, AdErrorCode::NoFill});
    } else if (text.rfind("error:", 0) == 0 && ParseAdErrorCode(text.substr(6))) {
      out.push_back({false, *ParseAdErrorCode(text.substr(6))});
    } else {
      return r.Fail(field, "\"" + text + "\" is neither fill nor error:NAME of a known error");
    }
  }
}

void ReadScript(Reader& r, const json& o, MediationSim& m) {
  if (!r.Object(o, "mediation.script", {"loads", "views", "bannerLoads"})) return;
  ReadLoads(r, o, "loads", m.scriptedLoads);
  ReadLoads(r, o, "bannerLoads", m.scriptedBannerLoads);
  if (o.contains("views")) {
    if (!o["views"].is_array()) return r.Fail("mediation.script.views", "must be a list");
    for (const json& v : o["views"]) {
      const std::string text = v.is_string() ? v.get<std::string>() : "";
      bool found = false;
      for (int i = 0; i < 4; ++i) {
        if (kViewNames[i] == text) {
          m.scriptedViews.push_back(static_cast<ViewOutcome>(i));
          found = true;
        }
      }
      if (!found)
        return r.Fail("mediation.script.views",
                      "\"" + text + "\" is not watch, close-early, display-fail or reward-after-hidden");
    }
  }
}

// "initialization": "succeed", "fail" or "throw".
void ReadInitialization(Reader& r, const json& o, const char* section, SdkInitOutcome& out) {
  if (!o.contains("initialization")) return;
  const json& v = o["initialization"];
  const std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text == "succeed") {
    out = SdkInitOutcome::Succeed;
  } else if (text == "fail") {
    out = SdkInitOutcome::Fail;
  } else if (text == "throw") {
    out = SdkInitOutcome::Throw;
  } else {
    r.Fail(Reader::Join(section, "initialization"), "must be \"succeed\", \"fail\" or \"throw\"");
  }
}

void ReadPartner(Reader& r, const json& root, const char* section, SdkInitOutcome& out) {
  if (!root.contains(section)) return;
  const json& o = root[section];
  if (r.Object(o, section, {"initialization"})) ReadInitialization(r, o, section, out);
}

void ReadAudioLogo(Reader& r, const json& o, AudioLogoSim& a) {
  const std::string base = "audio_logo";
  if (!r.Object(o, base, {"initialization", "initLatency", "fillRate", "loadLatency", "adLength", "revenue"})) return;
  ReadInitialization(r, o, "audio_logo", a.initialization);
  r.Number(o, base, "initLatency", a.initLatency, 0, 60);
  r.Number(o, base, "fillRate", a.fillRate, 0, 1);
  r.Range(o, base, "loadLatency", a.loadLatency);
  r.Number(o, base, "adLength", a.adLength, 1, 600);
  r.Money(o, base, "revenue", a.revenue);
}

// "initDelay": seconds, "initialization": "succeed" or "fail".
void ReadAnalytics(Reader& r, const json& o, AnalyticsSim& out) {
  if (!r.Object(o, "analytics", {"initDelay", "initialization"})) return;
  r.Number(o, "analytics", "initDelay", out.initDelay, 0, 60);
  if (!o.contains("initialization")) return;
  const json& v = o["initialization"];
  const std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text != "succeed" && text != "fail") return r.Fail("analytics.initialization", "must be \"succeed\" or \"fail\"");
  out.initFails = text == "fail";
}

// "succeed", "error:NAME" or "throw".
void ReadReviewStep(Reader& r, const json& o, const char* key, ReviewStepSim& out) {
  if (!o.contains(key)) return;
  const json& v = o[key];
  const std::string text = v.is_string() ? v.get<std::string>() : "";
  if (text == "succeed") {
    out = {ReviewStepSim::Kind::Succeed, ReviewErrorCode::NoError};
  } else if (text == "throw") {
    out = {ReviewStepSim::Kind::Throw, ReviewErrorCode::NoError};
  } else if (text.rfind("error:", 0) == 0 && ParseReviewErrorCode(text.substr(6))) {
    out = {ReviewStepSim::Kind::Error, *ParseReviewErrorCode(text.substr(6))};
  } else {
    r.Fail(Reader::Join("store_review", key),
           "must be \"succeed\", \"throw\" or \"error:NAME\" (service-unavailable, network-error, "
           "store-not-installed, invalid-request, internal-error)");
  }
}

void ReadStoreReview(Reader& r, const json& o, StoreReviewSim& s) {
  const std::string base = "store_review";
  if (!r.Object(o, base, {"requestLatency", "launchLatency", "request", "launch", "quotaReached", "storePage"})) return;
  r.Number(o, base, "requestLatency", s.requestLatency, 0, 60);
  r.Number(o, base, "launchLatency", s.launchLatency, 0, 60);
  ReadReviewStep(r, o, "request", s.request);
  ReadReviewStep(r, o, "launch", s.launch);
  if (o.contains("quotaReached")) {
    if (!o["quotaReached"].is_boolean()) return r.Fail(base + ".quotaReached", "must be true or false");
    s.quotaReached = o["quotaReached"].get<bool>();
  }
  if (o.contains("storePage")) {
    const json& v = o["storePage"];
    const std::string text = v.is_string() ? v.get<std::string>() : "";
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
      return r.Fail(base + ".storePage", "must be an http or https address");
    s.storePage = text;
  }
}

}  // namespace

std::string_view ViewOutcomeName(ViewOutcome outcome) { return kViewNames[static_cast<int>(outcome)]; }

engine::Result<SdkSimSettings> SdkSimSettings::Parse(const json& root, std::string_view source) {
  Reader r(source);
  SdkSimSettings s;
  if (!r.Object(root, "(top)",
                {"mediation", "header_bidding", "in_scene", "social", "attribution", "audio_logo", "analytics",
                 "store_review"}))
    return r.Error();
  if (root.contains("mediation")) {
    const json& m = root["mediation"];
    if (r.Object(m, "mediation", {"initLatency", "formats", "script"})) {
      r.Number(m, "mediation", "initLatency", s.mediation.initLatency, 0, 60);
      if (m.contains("formats") &&
          r.Object(m["formats"], "mediation.formats", {kAdFormatNames[0], kAdFormatNames[1], kAdFormatNames[2]})) {
        for (int i = 0; i < 3; ++i) {
          const std::string name(kAdFormatNames[i]);
          if (m["formats"].contains(name))
            ReadFormat(r, m["formats"][name], "mediation.formats." + name, s.mediation.formats[i]);
        }
      }
      if (m.contains("script")) ReadScript(r, m["script"], s.mediation);
    }
  }
  if (root.contains("header_bidding")) {
    const json& h = root["header_bidding"];
    if (r.Object(h, "header_bidding", {"bidRate", "latency", "bidPrice"})) {
      r.Number(h, "header_bidding", "bidRate", s.headerBidding.bidRate, 0, 1);
      r.Range(h, "header_bidding", "latency", s.headerBidding.latency);
      r.Money(h, "header_bidding", "bidPrice", s.headerBidding.bidPrice);
    }
  }
  if (root.contains("in_scene")) r.Object(root["in_scene"], "in_scene", {});
  ReadPartner(r, root, "social", s.social.initialization);
  ReadPartner(r, root, "attribution", s.attribution.initialization);
  if (root.contains("audio_logo")) ReadAudioLogo(r, root["audio_logo"], s.audioLogo);
  if (root.contains("analytics")) ReadAnalytics(r, root["analytics"], s.analytics);
  if (root.contains("store_review")) ReadStoreReview(r, root["store_review"], s.storeReview);
  if (r.Failed()) return r.Error();
  return s;
}

engine::Result<SdkSimSettings> SdkSimSettings::LoadFile(const std::string& path) {
  auto json = engine::LoadJsonFile(path);
  if (!json) return engine::Fail(json.ErrorMessage());
  return Parse(*json, path);
}

}  // namespace sdk
