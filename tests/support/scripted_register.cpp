/*
 * Listens on a loopback port with one background thread that takes one connection at a time, cuts
 * its bytes into frames, records them and sends the script's replies. The test's thread reads the
 * recorded bytes and commands under the same mutex. The paced clock advances fake time and gives
 * the register's thread a short real pause.
 */
#include "support/scripted_register.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "base/codepage.h"

namespace dilna::testing {

ScriptedRegister::ScriptedRegister(Script script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
    throw std::runtime_error("the scripted register cannot listen");
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

ScriptedRegister::~ScriptedRegister() {
  // Both loops poll for at most 20 ms before checking this flag again; the listener is closed only
  // after the thread that uses it has ended.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::vector<std::string> ScriptedRegister::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::string ScriptedRegister::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void ScriptedRegister::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    serve_connection(fd);
    ::close(fd);
  }
}

// Serves one connection until the peer closes it, another connection waits, or the
// register stops. Frames are read whole: 01 01 00, length, text, checksum.
void ScriptedRegister::serve_connection(int fd) {
  std::string pending;
  while (!stopping_) {
    pollfd waiting[2] = {{fd, POLLIN, 0}, {listener_, POLLIN, 0}};
    if (::poll(waiting, 2, 20) <= 0) continue;
    if (waiting[1].revents & POLLIN && !(waiting[0].revents & POLLIN)) return;  // the driver reconnected
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    {
      std::lock_guard lock(mutex_);
      bytes_.append(buffer, static_cast<std::size_t>(got));
    }
    // A frame takes 5 bytes beyond its text: with length 3 it is complete at 8 bytes. One read may
    // bring part of a frame or several.
    while (pending.size() >= 4 && pending.size() >= 5u + static_cast<unsigned char>(pending[3])) {
      const std::size_t length = static_cast<unsigned char>(pending[3]);
      const std::string command = codepage::from_cp1250(pending.substr(4, length));
      pending.erase(0, 5 + length);
      {
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
      }
      // The command is recorded before the reply goes out, so a test that has its answer also
      // finds the command. The script runs on this thread, outside the lock.
      const Reply reply = script_(command);
      for (std::size_t i = 0; i < reply.chunks.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(gap);
        ::send(fd, reply.chunks[i].data(), reply.chunks[i].size(), MSG_NOSIGNAL);
      }
      if (reply.hang_up) return;
    }
  }
}

void PacedClock::sleep(std::chrono::milliseconds duration) {
  slept_ += duration;
  // Whole seconds move the clock and the rest is carried: three sleeps of 400 ms add one second
  // and leave 200 ms.
  leftover_ += duration;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(leftover_);
  leftover_ -= whole;
  now_ = now_.plus_seconds(whole.count());
  std::this_thread::sleep_for(std::min<std::chrono::microseconds>(duration, std::chrono::microseconds(200)));
  if (on_sleep) on_sleep(slept_);
}

}  // namespace dilna::testing
