#pragma once
// A TCP client connection for devices on the local network. Receiving never blocks: a receive
// hands over what has arrived since the last one, so the caller paces its polls through its
// clock. The socket library's headers stay inside tcp.cpp.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dilna::io {

class TcpClient {
 public:
  TcpClient();
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Connects to a host name or address, giving up after `timeout`; closes any earlier
  // connection first. False on failure, with the reason in last_error_*.
  bool open(const std::string& host, int port, std::chrono::milliseconds timeout);
  void close();  // nothing when no connection is open
  bool is_open() const;

  // Sends all bytes; false (and the connection closed) when the peer is gone.
  bool send(std::string_view bytes);
  // The bytes that have arrived, at most the buffer size; empty when none have. A connection
  // that the peer closed yields nothing from then on and records the reason.
  std::string receive();

  // The most a receive hands over at once.
  void set_buffer_size(std::size_t bytes);
  // Drops NUL bytes from what is received.
  void set_drop_nul(bool drop);

  const std::string& last_error_text() const { return error_text_; }
  int last_error_number() const { return error_number_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_text_;
  int error_number_ = 0;
};

}  // namespace dilna::io
