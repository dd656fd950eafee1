// A device's TCP reply as the client receives it, from a peer on the loopback interface that
// sends it and hangs up. The first byte chooses the receive buffer (1 to 128 bytes) and
// whether NUL bytes are dropped; every byte must arrive once, in order, none of them past a
// closed connection.
#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/loopback.h"
#include "fuzz/readers.h"
#include "io/tcp.h"

void dilna::fuzz::tcp_reply(std::string_view input) {
  using namespace dilna;
  if (input.empty()) return;
  const auto options = static_cast<unsigned char>(input[0]);
  const std::size_t buffer = (options >> 1) + 1;
  const bool drop_nul = (options & 1) != 0;
  const std::string_view reply = input.substr(1);
  std::string expected(reply);
  if (drop_nul) expected.erase(std::remove(expected.begin(), expected.end(), '\0'), expected.end());

  LoopbackPeer& peer = loopback_peer();
  peer.serve(std::string(reply), false);
  io::TcpClient client;
  expect(client.open("127.0.0.1", peer.port(), std::chrono::seconds(3)));
  client.set_buffer_size(buffer);
  client.set_drop_nul(drop_nul);
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (client.is_open() && std::chrono::steady_clock::now() < deadline) {
    const std::string piece = client.receive();
    expect(piece.size() <= buffer);
    if (piece.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    received += piece;
  }
  // The peer hung up: the client says so and hands over nothing more.
  expect(!client.is_open() && !client.last_error_text().empty() && client.receive().empty());
  client.close();
  peer.finish();
  expect(received == expected);
}
