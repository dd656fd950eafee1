#pragma once
// A peer on the loopback interface for the readers of network replies: it answers one
// connection at a time with the bytes it is given, then closes, as a device or a service
// that sends its reply and hangs up.
#include <string>
#include <thread>

namespace dilna::fuzz {

class LoopbackPeer {
 public:
  LoopbackPeer();  // listens on 127.0.0.1 on a port of the system's choosing
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }
  // Serves the next connection on a thread of its own: reads the request up to its blank line
  // when asked to, sends `reply`, closes its sending side and waits (a few seconds at most)
  // for the client to hang up. finish() waits for it.
  void serve(std::string reply, bool read_request);
  void finish();

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread server_;
};

// One peer for the whole run of a program.
LoopbackPeer& loopback_peer();

}  // namespace dilna::fuzz
