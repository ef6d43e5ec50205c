/*
 * Runs GET requests on one libcurl multi handle and delivers their results from Poll. Get
 * registers the callback under a new id, then either starts a transfer or queues a ready-made
 * failure. Poll advances the transfers, lets Complete turn each finished one into a WebResponse,
 * moves it to the finished list, and then runs the callbacks. The callbacks map decides what is
 * still pending: an id without an entry there is cancelled or already delivered, and its result is
 * dropped.
 */
#include "engine/platform/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/platform/printable.h"

namespace engine {

namespace {
// Shared by all clients, so curl_global_init runs once however many are built.
std::once_flag gCurlInit;
// Addresses and curl errors go into log lines and error texts; this much of one is shown.
constexpr std::size_t kShownBytes = 300;

// The second option matters as much as the first: it limits where a redirect may lead. A redirect
// to file: then ends in CURLE_UNSUPPORTED_PROTOCOL, which Complete reports as BadUrl.
void SetProtocols(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}
// libcurl holds raw pointers to this object and to its errorBuffer, so it must not move or die
// before its easy handle is released. That is why the map stores it through a unique_ptr.
struct Transfer {
  WebRequestId id = 0;
  CURL* easy = nullptr;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  WebResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};
}  // namespace

// An id is in callbacks from Get until delivery or cancellation. It is in transfers only while
// libcurl works on it, and in finished once a result waits for Poll.
struct WebClient::Impl {
  CURLM* multi = nullptr;
  WebRequestId nextId = 1;
  std::map<WebRequestId, std::unique_ptr<Transfer>> transfers;
  std::map<WebRequestId, Callback> callbacks;
  std::vector<std::pair<WebRequestId, WebResponse>> finished;  // awaiting delivery in Poll()
  bool polling = false;

  // A handle has to leave the multi handle before it is cleaned up. The map entry stays, and the
  // caller erases it.
  void Release(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

namespace {
// Called by libcurl for each piece of the body. A body of exactly maxBody bytes passes, and the
// piece that would exceed it is not stored at all.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->maxBody) {
    // Remembers the reason, because the write error libcurl reports would otherwise be taken for a
    // plain transport failure.
    t->tooLarge = true;
    return 0;  // makes libcurl stop the transfer with CURLE_WRITE_ERROR
  }
  t->response.body.append(data, n);
  return n;
}

// Fills in the response from the outcome of a transfer. It reads the status from the easy handle,
// so it must run before Release.
void Complete(Transfer& t, CURLcode code) {
  WebResponse& r = t.response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  std::string url = Printable(r.url, kShownBytes);
  // The buffer holds libcurl's detailed message when there is one. The generic text for the code
  // stands in when it is empty.
  std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = WebError::TooLarge;
    r.errorText = "answer from " + url + " is larger than " + std::to_string(t.maxBody) + " bytes; transfer stopped";
    r.body.clear();
  } else if (code == CURLE_OK) {
    // The body is kept here, unlike in the other failures, so the caller can read the server's
    // error page. With redirects turned off, a 302 also ends here.
    if (status < 200 || status > 299) {
      r.error = WebError::HttpStatus;
      r.errorText = url + " answered with HTTP status " + std::to_string(status);
    }
  } else {
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT:
        r.error = WebError::Timeout;
        break;
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        r.error = WebError::Connect;
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        r.error = WebError::TooManyRedirects;
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
        r.error = WebError::BadUrl;
        break;
      default:
        r.error = WebError::Transfer;
        break;
    }
    r.errorText = "request to " + url + " failed: " + Printable(detail, kShownBytes);
    r.body.clear();
  }
}
}  // namespace

WebClient::WebClient(WebRequestOptions defaults) : impl_(std::make_unique<Impl>()), defaults_(defaults) {
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
  // The client stays usable without a multi handle: Get then queues a failure for each request,
  // and Poll still delivers it.
  if (!impl_->multi) {
    LogError("cannot start web requests: curl_multi_init failed");
    return;
  }
  // A burst of requests to one host (the 42 remote tables) opens a few kept-alive connections and
  // queues the rest, as browsers do: a small server's accept queue overflows on 42 connects at once
  // and the dropped ones wait a second for the retry.
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

WebClient::~WebClient() {
  // Easy handles must be detached before the multi handle goes. The callbacks are destroyed with
  // impl_ without being run.
  for (auto& [id, t] : impl_->transfers) impl_->Release(*t);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

WebError WebClient::CheckUrl(std::string_view url, std::string* why) {
  auto refuse = [&](WebError e, std::string reason) {
    if (why) *why = "refused to fetch \"" + Printable(url, kShownBytes) + "\": " + reason;
    return e;
  };
  // c_str() below would end at the NUL, so libcurl would judge a shorter address than the one
  // given.
  if (url.find('\0') != std::string_view::npos) return refuse(WebError::BadUrl, "the address holds a NUL byte");
  CURLU* parsed = curl_url();
  if (!parsed) return refuse(WebError::BadUrl, "out of memory");
  std::string text(url);
  // Without CURLU_DEFAULT_SCHEME an address without a scheme is refused, not guessed.
  CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0);
  if (rc != CURLUE_OK) {
    curl_url_cleanup(parsed);
    return refuse(WebError::BadUrl, std::string("malformed address (") + curl_url_strerror(rc) + ")");
  }
  char* scheme = nullptr;
  char* host = nullptr;
  curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
  curl_url_get(parsed, CURLUPART_HOST, &host, 0);
  std::string schemeText = scheme ? scheme : "";
  bool hasHost = host && host[0];
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parsed);
  if (schemeText != "http" && schemeText != "https") {
    return refuse(WebError::BadUrl, "only http and https addresses are allowed");
  }
  if (!hasHost) return refuse(WebError::BadUrl, "the address has no host");
  if (why) why->clear();
  return WebError::None;
}

WebRequestId WebClient::Get(std::string_view url, Callback done) { return Get(url, std::move(done), defaults_); }

WebRequestId WebClient::Get(std::string_view url, Callback done, const WebRequestOptions& options) {
  WebRequestId id = impl_->nextId++;
  // Registered before any check, so a refused request also counts as pending and can be cancelled
  // until Poll delivers it.
  impl_->callbacks.emplace(id, std::move(done));

  // Queues the failure instead of calling back at once, so the caller has the id in hand before
  // its callback runs.
  auto failNow = [&](WebError error, std::string text) {
    WebResponse r;
    r.url = std::string(url);
    r.error = error;
    r.errorText = std::move(text);
    LogDebug(r.errorText);
    impl_->finished.emplace_back(id, std::move(r));
    return id;
  };

  std::string why;
  // Comes before the reachability test, so a bad address is reported as BadUrl even when offline.
  if (WebError e = CheckUrl(url, &why); e != WebError::None) return failNow(e, why);
  if (!reachable_)
    return failNow(WebError::Offline,
                   "not fetching " + Printable(url, kShownBytes) + ": the internet is not reachable (offline)");
  if (!impl_->multi)
    return failNow(WebError::Transfer,
                   "not fetching " + Printable(url, kShownBytes) + ": web requests are not available");

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->maxBody = options.maxBodyBytes;
  t->response.url = std::string(url);
  t->easy = curl_easy_init();
  if (!t->easy)
    return failNow(WebError::Transfer, "not fetching " + Printable(url, kShownBytes) + ": curl_easy_init failed");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->response.url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  SetProtocols(e);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  // A negative limit would mean unlimited redirects to libcurl, so it is raised to 0.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
  // Zero does not mean "at once" to libcurl: it selects the default connect time-out, and no limit
  // at all for the total. Both values are therefore kept at 1 ms or more.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::max<std::int64_t>(options.connectTimeoutMs, 1)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(options.totalTimeoutMs, 1)));
  // Refuses early when the server announces a larger body; OnBody catches the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  // Points at the Transfer itself, which stays where it is when the unique_ptr moves into the map
  // below.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals would hit whatever thread is running
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    // The handle never joined the multi handle, so it is cleaned up directly and not through
    // Release.
    curl_easy_cleanup(e);
    return failNow(WebError::Transfer,
                   "not fetching " + Printable(url, kShownBytes) + ": curl_multi_add_handle failed");
  }
  impl_->transfers.emplace(id, std::move(t));
  return id;
}

// A request that has finished but not been delivered is no longer in transfers. Erasing its
// callback is enough, since Poll skips results without one.
bool WebClient::Cancel(WebRequestId id) {
  if (auto it = impl_->transfers.find(id); it != impl_->transfers.end()) {
    impl_->Release(*it->second);
    impl_->transfers.erase(it);
  }
  return impl_->callbacks.erase(id) > 0;
}

void WebClient::CancelAll() {
  for (auto& [id, t] : impl_->transfers) impl_->Release(*t);
  impl_->transfers.clear();
  impl_->callbacks.clear();
  impl_->finished.clear();
}

void WebClient::Poll() {
  Impl& m = *impl_;
  // A nested call would start another delivery round while the outer one is still going through
  // its list.
  if (m.polling) return;
  m.polling = true;
  if (m.multi && !m.transfers.empty()) {
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      // Gets back the Transfer stored with CURLOPT_PRIVATE. libcurl returns it as a char pointer,
      // hence the cast.
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      Complete(*t, msg->data.result);
      if (!t->response.Succeeded()) LogDebug(t->response.errorText);
      // Copied out because erasing the map entry destroys *t. The message is not used after
      // Release either, since removing the handle invalidates it.
      WebRequestId id = t->id;
      m.finished.emplace_back(id, std::move(t->response));
      m.Release(*t);
      m.transfers.erase(id);
    }
  }
  // Callbacks may start or cancel requests; work on a copy of the finished list.
  std::vector<std::pair<WebRequestId, WebResponse>> ready;
  // Failures queued by Get inside a callback go to the emptied list and wait for the next Poll, so
  // a callback that keeps retrying cannot hold this loop forever.
  ready.swap(m.finished);
  for (auto& [id, response] : ready) {
    // Looked up just before delivery, so a callback can still cancel a later request of the same
    // batch.
    auto it = m.callbacks.find(id);
    if (it == m.callbacks.end()) continue;  // cancelled meanwhile
    // Taken out of the map before the call. The request is then no longer pending while its
    // callback runs, and the callback may change the map, even through CancelAll, without
    // destroying itself.
    Callback done = std::move(it->second);
    m.callbacks.erase(it);
    if (done) done(response);
  }
  m.polling = false;
}

bool WebClient::IsPending(WebRequestId id) const { return impl_->callbacks.count(id) > 0; }

std::size_t WebClient::PendingCount() const { return impl_->callbacks.size(); }

}  // namespace engine
