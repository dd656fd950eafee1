#include "io/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace dilna::io {

namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

// What arrives, and when the last of it came: the receive time-out counts from there.
struct HeaderSink {
  std::string* body = nullptr;
  std::string lines;
  std::string status_text;
  Clock::time_point last_received{};
};

size_t append_body(char* data, size_t size, size_t count, void* target) {
  auto& sink = *static_cast<HeaderSink*>(target);
  sink.body->append(data, size * count);
  sink.last_received = Clock::now();
  return size * count;
}

size_t append_header(char* data, size_t size, size_t count, void* target) {
  auto& sink = *static_cast<HeaderSink*>(target);
  sink.last_received = Clock::now();
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a 100 Continue, for instance) starts the headers anew.
    sink.lines.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    // The reason phrase ends at the line's end: a stray CR inside the line ends it too, so
    // that what the host shows or logs is one line.
    sink.status_text = second == std::string::npos ? std::string() : line.substr(second + 1);
    sink.status_text.resize(std::min(sink.status_text.size(), sink.status_text.find_first_of("\r\n")));
    return size * count;
  }
  if (line != "\r\n") sink.lines += line;
  return size * count;
}

std::string reason_of(CURLcode code, const char* detail) {
  std::string text = detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
  if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY) text = "host not found: " + text;
  if (code == CURLE_OPERATION_TIMEDOUT) text = "time-out: " + text;
  return text;
}

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Plain HTTP or HTTPS only, no redirects, certificates and host names verified.
void set_safety(CURL* c) {
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

void set_sinks(CURL* c, char* detail, HeaderSink& header_sink) {
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &header_sink);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, append_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &header_sink);
  // Unpack whatever encoding the reply announces; the header that asks for it is removed
  // unless the caller sends one, so nothing is asked for that the caller did not ask.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
}

// How long the exchange may still wait in its present stage. Each stage has its own limit:
// the name lookup from the start, the connection from the lookup, sending the request from
// the last byte sent, and the reply from the request's end or the last byte received.
class StageTimer {
 public:
  StageTimer(CURL* c, const HttpTimeouts& timeouts, curl_off_t request_size, const HeaderSink& sink)
      : c_(c), timeouts_(timeouts), request_size_(request_size), sink_(sink), since_(Clock::now()) {}

  // Nothing when the stage has waited too long.
  std::optional<std::chrono::milliseconds> left() {
    const Stage now = stage();
    if (now != stage_ || progressed()) since_ = Clock::now();
    stage_ = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since_);
    const std::chrono::milliseconds limit = limit_of(now);
    if (waited >= limit) return std::nullopt;
    return limit - waited;
  }
  const char* stage_name() const {
    static constexpr const char* names[] = {"name lookup", "connection", "sending", "receiving"};
    return names[static_cast<int>(stage_)];
  }

 private:
  enum class Stage { resolve, connect, send, receive };

  curl_off_t info(CURLINFO what) const {
    curl_off_t value = 0;
    curl_easy_getinfo(c_, what, &value);
    return value;
  }
  Stage stage() const {
    if (info(CURLINFO_PRETRANSFER_TIME_T) == 0)
      return info(CURLINFO_NAMELOOKUP_TIME_T) == 0 && timeouts_.resolve.count() > 0 ? Stage::resolve : Stage::connect;
    if (info(CURLINFO_SIZE_UPLOAD_T) < request_size_ && sink_.last_received == Clock::time_point{}) return Stage::send;
    return Stage::receive;
  }
  bool progressed() {
    const curl_off_t sent = info(CURLINFO_SIZE_UPLOAD_T);
    const bool moved = sent != sent_ || sink_.last_received != received_;
    sent_ = sent;
    received_ = sink_.last_received;
    return moved;
  }
  std::chrono::milliseconds limit_of(Stage stage) const {
    switch (stage) {
      case Stage::resolve:
        return timeouts_.resolve;
      case Stage::connect:
        return timeouts_.connect;
      case Stage::send:
        return timeouts_.send;
      case Stage::receive:
        break;
    }
    return timeouts_.receive;
  }

  CURL* c_;
  const HttpTimeouts& timeouts_;
  curl_off_t request_size_;
  const HeaderSink& sink_;
  Stage stage_ = Stage::resolve;
  Clock::time_point since_;
  curl_off_t sent_ = 0;
  Clock::time_point received_{};
};

// Runs the exchange to its end, or until a stage outwaits its time-out.
CURLcode perform(CURL* c, const HttpTimeouts& timeouts, curl_off_t request_size, const HeaderSink& sink,
                 std::string& timed_out) {
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi.get(), c);
  StageTimer timer(c, timeouts, request_size, sink);
  CURLcode result = CURLE_OK;
  for (int running = 1; running > 0;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) break;
    const auto left = timer.left();
    if (!left) {
      timed_out = std::string("time-out: ") + timer.stage_name() + " took too long";
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    // Short waits, so that a stage's time-out is kept to within a few milliseconds.
    curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::min<long long>(left->count(), 20)), nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
    if (message->msg == CURLMSG_DONE && result == CURLE_OK) result = message->data.result;
  curl_multi_remove_handle(multi.get(), c);
  return result;
}

void set_proxy_and_login(CURL* c, const HttpRequest& request) {
  if (!request.proxy.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXY, request.proxy.c_str());
  } else {
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // no proxy from the environment
  }
  if (!request.user.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
  }
}

// The caller's headers, and the removal of those the client would add of itself: an
// Accept-Encoding, an Expect, and a form Content-Type on a POST.
HeaderList header_list(const HttpRequest& request) {
  bool gave_encoding = false;
  bool gave_expect = false;
  bool gave_content_type = false;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    if (curl_strequal(name.c_str(), "Accept-Encoding")) gave_encoding = true;
    if (curl_strequal(name.c_str(), "Expect")) gave_expect = true;
    if (curl_strequal(name.c_str(), "Content-Type")) gave_content_type = true;
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    headers = curl_slist_append(headers, line.c_str());
  }
  if (!gave_encoding) headers = curl_slist_append(headers, "Accept-Encoding:");
  if (!gave_expect) headers = curl_slist_append(headers, "Expect:");
  if (request.method == "POST" && !gave_content_type) headers = curl_slist_append(headers, "Content-Type:");
  return HeaderList(headers, curl_slist_free_all);
}

void set_method(CURL* c, const HttpRequest& request) {
  if (request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
}

}  // namespace

HttpReply http_send(const HttpRequest& request) {
  global_init();
  HttpReply reply;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    reply.error = http_error::transport;
    reply.error_text = "no HTTP client";
    return reply;
  }
  CURL* c = curl.get();
  char detail[CURL_ERROR_SIZE] = {};
  HeaderSink header_sink{.body = &reply.body};
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  set_safety(c);
  set_sinks(c, detail, header_sink);
  set_proxy_and_login(c, request);
  const HeaderList headers = header_list(request);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  set_method(c, request);

  std::string timed_out;
  const curl_off_t request_size = request.method == "POST" ? static_cast<curl_off_t>(request.body.size()) : 0;
  const CURLcode code = perform(c, request.timeouts, request_size, header_sink, timed_out);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.headers = std::move(header_sink.lines);
  reply.status_text = std::move(header_sink.status_text);
  if (code != CURLE_OK) {
    reply.error = http_error::transport;
    reply.error_text = timed_out.empty() ? reason_of(code, detail) : timed_out;
    reply.body.clear();
  } else if (reply.status < 100 || reply.status > 999) {
    // The client took a reply whose status line it could not read: that is a broken reply,
    // not a reply without a status.
    reply.error = http_error::transport;
    reply.error_text = "broken reply: no readable status line";
    reply.body.clear();
  }
  return reply;
}

}  // namespace dilna::io
