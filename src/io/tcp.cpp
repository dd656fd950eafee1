// TCP on standalone Asio. Connecting runs the I/O context for a bounded time; sending blocks
// until the bytes are handed to the system; receiving is non-blocking.
#include "io/tcp.h"

#include <asio.hpp>

#include <algorithm>
#include <optional>

namespace dilna::io {

struct TcpClient::Impl {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  std::size_t buffer_size = 5000;
  bool drop_nul = false;
  // Kept apart from the socket's own state: a failed receive clears it but leaves the socket open,
  // so close() asks the socket and not this flag.
  bool connected = false;
};

TcpClient::TcpClient() : impl_(std::make_unique<Impl>()) {}
TcpClient::~TcpClient() { close(); }

bool TcpClient::open(const std::string& host, int port, std::chrono::milliseconds timeout) {
  close();
  error_text_.clear();
  error_number_ = 0;
  asio::error_code result = asio::error::timed_out;
  asio::ip::tcp::resolver resolver(impl_->io);
  asio::error_code resolve_error;
  const auto endpoints = resolver.resolve(host, std::to_string(port), resolve_error);
  if (resolve_error) {
    error_text_ = resolve_error.message();
    error_number_ = resolve_error.value();
    return false;
  }
  // A context that has run out of work stays stopped; without the restart a second open would
  // leave run_for at once, its connect never run.
  impl_->io.restart();
  // The handler writes into the local result, so it must have run before this function returns, on
  // the time-out path too.
  asio::async_connect(impl_->socket, endpoints,
                      [&result](const asio::error_code& error, const asio::ip::tcp::endpoint&) { result = error; });
  impl_->io.run_for(timeout);
  // The context stops by itself once the connect has finished, so one that is still going means
  // the time ran out.
  if (!impl_->io.stopped()) {
    asio::error_code ignored;
    impl_->socket.close(ignored);
    impl_->io.run();  // lets the cancelled operation finish
    result = asio::error::timed_out;
  }
  if (result) {
    error_text_ = result.message();
    error_number_ = result.value();
    asio::error_code ignored;
    impl_->socket.close(ignored);
    return false;
  }
  impl_->socket.non_blocking(true);
  impl_->connected = true;
  return true;
}

void TcpClient::close() {
  if (!impl_->socket.is_open()) return;
  asio::error_code ignored;
  impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  impl_->socket.close(ignored);
  impl_->connected = false;
}

bool TcpClient::is_open() const { return impl_->connected; }

bool TcpClient::send(std::string_view bytes) {
  if (!impl_->connected) {
    error_text_ = "not connected";
    error_number_ = asio::error::not_connected;
    return false;
  }
  // On a non-blocking socket a full send buffer would end the write early with would_block, so the
  // socket blocks while the write lasts.
  impl_->socket.non_blocking(false);
  asio::error_code error;
  asio::write(impl_->socket, asio::buffer(bytes.data(), bytes.size()), error);
  impl_->socket.non_blocking(true);
  if (error) {
    error_text_ = error.message();
    error_number_ = error.value();
    close();
    return false;
  }
  return true;
}

std::string TcpClient::receive() {
  if (!impl_->connected) return {};
  std::string bytes(impl_->buffer_size, '\0');
  asio::error_code error;
  // An orderly close by the peer arrives here as the error eof, not as a read of zero bytes.
  const std::size_t got = impl_->socket.read_some(asio::buffer(bytes), error);
  if (error == asio::error::would_block || error == asio::error::try_again) return {};
  if (error) {
    error_text_ = error.message();
    error_number_ = error.value();
    impl_->connected = false;  // the peer closed or the link broke
    return {};
  }
  bytes.resize(got);
  // "A\0B" becomes "AB"; a read of NULs alone comes out empty, as if nothing had arrived.
  if (impl_->drop_nul) bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
  return bytes;
}

// At least one byte, because a read into an empty buffer succeeds with nothing and would never
// notice a closed peer.
void TcpClient::set_buffer_size(std::size_t bytes) { impl_->buffer_size = std::max<std::size_t>(bytes, 1); }
void TcpClient::set_drop_nul(bool drop) { impl_->drop_nul = drop; }

}  // namespace dilna::io
