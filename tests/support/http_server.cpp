/*
 * Runs an httplib server on a thread of its own and answers each GET or POST with a reply chosen
 * by the test. The handler records the request and takes the current reply function under one
 * mutex, then builds the reply outside it. The test's thread sets that function and reads the
 * recorded requests under the same mutex.
 */
#include "support/http_server.h"

#include <httplib.h>

#include <stdexcept>

namespace dilna::testing {

namespace {

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 may
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// A missing header and an empty one both give an empty string; has_header tells them apart. Of
// repeated headers the first in the map's order is returned.
std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (same_name(key, name)) return value;
  }
  return {};
}

bool ReceivedRequest::has_header(const std::string& name) const {
  for (const auto& entry : headers) {
    if (same_name(entry.first, name)) return true;
  }
  return false;
}

struct TestHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<ReceivedRequest> received;
  std::function<CannedReply(const ReceivedRequest&)> make = [](const ReceivedRequest&) { return CannedReply{}; };

  void answer(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest r;
    r.method = request.method;
    r.path = request.path;
    r.target = request.target;
    for (const auto& [key, value] : request.headers) r.headers.emplace(key, value);
    r.body = request.body;
    std::function<CannedReply(const ReceivedRequest&)> maker;
    {
      // The request is recorded before the reply is made, so a test sees it even when the reply is
      // delayed or cut.
      std::lock_guard lock(mutex);
      received.push_back(r);
      maker = make;
    }
    // The function runs without the lock, so it may call requests() itself, and a long delay does
    // not block the test's thread.
    const CannedReply reply = maker(r);
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    response.status = reply.status;
    for (const auto& [key, value] : reply.headers) response.set_header(key, value);
    if (reply.truncate) {
      // The provider runs after this method has returned, so it captures a copy of the body. For
      // 100 bytes the length announced is 100 and 50 are sent.
      const std::string body = reply.body;
      response.set_content_provider(body.size(), reply.content_type,
                                    [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(body.data(), body.size() / 2);
                                      return false;  // hang up before the rest
                                    });
    } else {
      response.set_content(reply.body, reply.content_type);
    }
  }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    impl_->answer(request, response);
  };
  impl_->server.Get(".*", handler);
  impl_->server.Post(".*", handler);
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server found no port");
  // Listening blocks until stop(), hence the thread. The port is bound before it starts, and the
  // wait below keeps a test from sending too early.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  // Stopping makes the listening call return, so the join can end; destroying a thread still
  // joinable would terminate the program.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string TestHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void TestHttpServer::reply(const CannedReply& reply) {
  reply_with([reply](const ReceivedRequest&) { return reply; });
}

void TestHttpServer::reply_with(std::function<CannedReply(const ReceivedRequest&)> make) {
  std::lock_guard lock(impl_->mutex);
  impl_->make = std::move(make);
}

std::vector<ReceivedRequest> TestHttpServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

ReceivedRequest TestHttpServer::last_request() const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->received.empty()) throw std::runtime_error("no request reached the test server");
  return impl_->received.back();
}

}  // namespace dilna::testing
