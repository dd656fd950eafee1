#pragma once
// A real HTTP server on the loopback interface for tests of the service clients. Each test
// gives it the reply to send and reads back every request exactly as it arrived.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dilna::testing {

struct ReceivedRequest {
  std::string method;
  std::string path;    // with the query
  std::string target;  // path and query as sent
  std::multimap<std::string, std::string> headers;
  std::string body;
  // The value of a header, or empty; header names are compared without regard to case.
  std::string header(const std::string& name) const;
  bool has_header(const std::string& name) const;
};

// What the server answers.
struct CannedReply {
  int status = 200;
  std::string content_type = "text/xml; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // wait this long before answering
  bool truncate = false;               // announce the whole body, send half, then hang up
};

class TestHttpServer {
 public:
  TestHttpServer();  // listens on 127.0.0.1 at a free port
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string url() const;
  int port() const { return port_; }

  // Every request gets this reply...
  void reply(const CannedReply& reply);
  // ...or the reply that this function makes of it.
  void reply_with(std::function<CannedReply(const ReceivedRequest&)> make);

  std::vector<ReceivedRequest> requests() const;
  ReceivedRequest last_request() const;  // raises when none came

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace dilna::testing
