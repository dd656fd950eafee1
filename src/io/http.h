#pragma once
// One synchronous HTTP(S) exchange. Certificates and host names are always verified; only
// http and https are spoken; redirects are not followed. No header goes out that the caller
// did not give (no Accept-Encoding of our own), but a compressed reply whose Content-Encoding
// the client knows (gzip, deflate, br, zstd) is unpacked before it is handed over.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace dilna::io {

namespace http_error {
// Every failure of the exchange itself (no name, no connection, time-out, broken or cut-off
// reply, refused certificate) arrives under this one number, with the reason in the text.
inline constexpr int transport = 1429;
}  // namespace http_error

// Each stage of an exchange has its own time-out: the name lookup counts from the start, the
// connection from the lookup's end, sending from the last byte sent and receiving from the
// request's end or the last byte received. A name-lookup time-out of zero counts the lookup
// into the connection's.
struct HttpTimeouts {
  std::chrono::milliseconds resolve{30000};
  std::chrono::milliseconds connect{30000};
  std::chrono::milliseconds send{30000};
  std::chrono::milliseconds receive{30000};
};

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given, in order
  std::string body;
  HttpTimeouts timeouts;
  std::string user;  // with a user, Basic authentication
  std::string password;
  std::string proxy;  // empty: none
};

struct HttpReply {
  int error = 0;            // 0, or http_error::transport
  std::string error_text;   // the reason; a failed name lookup says "host not found"
  long status = 0;          // the HTTP status; 0 when no reply came
  std::string status_text;  // the reason phrase of the status line
  std::string headers;      // every reply header line, CR LF after each
  std::string body;         // unpacked when it came compressed
};

HttpReply http_send(const HttpRequest& request);

}  // namespace dilna::io
