#pragma once
// A FiskalPro register on a loopback socket, answering each command frame from a script,
// and a clock for such tests: its time is fake, but each sleep also yields a moment of real
// time so that the register's thread is heard.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"

namespace dilna::testing {

class ScriptedRegister {
 public:
  // What the register does with one frame: the chunks it sends back, each after a real pause
  // of `gap`; `hang_up` drops the connection after them.
  struct Reply {
    std::vector<std::string> chunks;
    bool hang_up = false;
  };
  using Script = std::function<Reply(const std::string& command)>;

  explicit ScriptedRegister(Script script);
  ~ScriptedRegister();
  ScriptedRegister(const ScriptedRegister&) = delete;
  ScriptedRegister& operator=(const ScriptedRegister&) = delete;

  int port() const { return port_; }
  // The command texts received, in UTF-8, in order.
  std::vector<std::string> commands() const;
  // Every byte received, frames as sent.
  std::string bytes() const;
  int connections() const { return connections_; }

  std::chrono::milliseconds gap{20};

  // Replies: the code byte in second place, as the register answers.
  static Reply code(int reply_code) { return {{std::string{'\x06', static_cast<char>(reply_code), '\x00'}}}; }
  static Reply silence() { return {}; }

 private:
  void serve();
  void serve_connection(int fd);

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::string bytes_;
  std::thread thread_;
};

class PacedClock final : public Clock {
 public:
  explicit PacedClock(DateTime utc_now) : now_(utc_now) {}
  DateTime now() const override { return now_; }
  DateTime local_now() const override { return now_.plus_seconds(3600); }
  void sleep(std::chrono::milliseconds duration) override;
  std::chrono::milliseconds slept() const { return slept_; }
  // Called after every sleep, with the fake time slept so far: a scripted peer acts here.
  std::function<void(std::chrono::milliseconds)> on_sleep;

 private:
  DateTime now_;
  std::chrono::milliseconds slept_{0};
  std::chrono::milliseconds leftover_{0};
};

}  // namespace dilna::testing
