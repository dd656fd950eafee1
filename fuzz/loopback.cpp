/*
 * Feeds chosen bytes to a client over a real TCP connection, from a thread in the same process.
 * The constructor opens one listening socket that later calls share; serve starts a thread for at
 * most one connection, and finish joins it. The client has to connect between serve and finish, or
 * the thread gives up waiting.
 */
#include "fuzz/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace dilna::fuzz {

namespace {

// Waits up to `milliseconds` for the descriptor to become readable.
bool readable(int descriptor, int milliseconds) {
  // A timeout (0) and a failed poll (-1) both count as not readable.
  pollfd entry{descriptor, POLLIN, 0};
  return ::poll(&entry, 1, milliseconds) > 0;
}

void read_request(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && readable(connection, 3000)) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
}

void send_all(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop goes on with the rest; MSG_NOSIGNAL makes
    // a closed connection an error return instead of a SIGPIPE.
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Closing with unread bytes would reset the connection and could cost the client the reply,
// so the peer half-closes and reads until the client hangs up.
void hang_up(int connection) {
  ::shutdown(connection, SHUT_WR);
  char buffer[4096];
  while (readable(connection, 3000) && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
  }
  ::close(connection);
}

}  // namespace

LoopbackPeer::LoopbackPeer() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    std::abort();
  port_ = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
  finish();
  ::close(listener_);
}

void LoopbackPeer::serve(std::string reply, bool read_request_first) {
  // Assigning to a std::thread that is still joinable would terminate the program, so the earlier
  // one is joined first.
  finish();
  server_ = std::thread([this, reply = std::move(reply), read_request_first] {
    // The limit lets finish return even when no client connects.
    if (!readable(listener_, 5000)) return;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    if (read_request_first) read_request(connection);
    send_all(connection, reply);
    hang_up(connection);
  });
}

void LoopbackPeer::finish() {
  if (server_.joinable()) server_.join();
}

LoopbackPeer& loopback_peer() {
  static LoopbackPeer peer;
  return peer;
}

}  // namespace dilna::fuzz
