#include "io/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace dilna::io {

namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t append_body(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

struct HeaderSink {
  std::string lines;
  std::string status_text;
};

size_t append_header(char* data, size_t size, size_t count, void* target) {
  auto& sink = *static_cast<HeaderSink*>(target);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a 100 Continue, for instance) starts the headers anew.
    sink.lines.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    sink.status_text = second == std::string::npos ? std::string() : line.substr(second + 1);
    while (!sink.status_text.empty() && (sink.status_text.back() == '\r' || sink.status_text.back() == '\n')) {
      sink.status_text.pop_back();
    }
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

void set_sinks(CURL* c, char* detail, std::string& body, HeaderSink& header_sink) {
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, append_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &header_sink);
  // Unpack whatever encoding the reply announces; the header that asks for it is removed
  // unless the caller sends one, so nothing is asked for that the caller did not ask.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
}

void set_time_limits(CURL* c, const HttpTimeouts& timeouts) {
  const auto connect = timeouts.resolve + timeouts.connect;
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
  // Sending and receiving together may take no longer than their two time-outs.
  const auto transfer = connect + timeouts.send + timeouts.receive;
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.count()));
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
  HeaderSink header_sink;
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  set_safety(c);
  set_sinks(c, detail, reply.body, header_sink);
  set_time_limits(c, request.timeouts);
  set_proxy_and_login(c, request);
  const HeaderList headers = header_list(request);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  set_method(c, request);

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.headers = std::move(header_sink.lines);
  reply.status_text = std::move(header_sink.status_text);
  if (code != CURLE_OK) {
    reply.error = http_error::transport;
    reply.error_text = reason_of(code, detail);
    reply.body.clear();
  }
  return reply;
}

}  // namespace dilna::io
