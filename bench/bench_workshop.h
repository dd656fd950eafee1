#pragma once
// What the closing benchmarks share: a busy workshop made as `dilna-host init DIR --orders N`
// makes it, and its orders closed as `dilna-host close` closes them, through the stand-in
// host's own code.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "devhost/billing_template.h"
#include "devhost/busy_workshop.h"
#include "devhost/clocks.h"
#include "devhost/close_orders.h"
#include "devhost/host_session.h"
#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "devhost/sample_documents.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna::bench {

// A new installation at `root` with the sample company, its documents and `orders` further
// open orders; whatever stood there before is removed.
inline void make_busy_workshop(const std::filesystem::path& root, int orders) {
  std::filesystem::remove_all(root);
  const devhost::InstallationLayout layout{root};
  std::filesystem::create_directories(layout.program_folder());
  std::filesystem::create_directories(layout.distributor_folder());
  devhost::write_billing_template(layout.program_folder());
  {
    auto installation = Installation::create(root);
    Connections connections;
    DataSession session(connections);
    devhost::build_sample_installation(session, layout);
  }
  devhost::store_sample_documents(layout);
  devhost::add_busy_orders(layout, orders);
}

// A station of the workshop that closes its added orders one at a time, first to last.
class ClosingStation {
 public:
  explicit ClosingStation(const std::filesystem::path& root)
      : host_(root, std::make_unique<devhost::SystemClock>(), devhost::discarded_output()) {}

  // Closes the next added order; false when it was refused.
  bool close_next() {
    const std::string number = devhost::busy_order_number(++closed_);
    return devhost::close_orders(host_.context(), host_.numbering(), run_, {number}, devhost::discarded_output()) == 0;
  }
  int closed() const { return closed_; }
  devhost::HostSession& host() { return host_; }

 private:
  devhost::HostSession host_;
  devhost::ClosingRun run_;
  int closed_ = 0;
};

// The process's resident size now and at its peak, in KiB, as the kernel counts them.
struct ResidentSize {
  long now_kib = 0, peak_kib = 0;
};
inline ResidentSize resident_size() {
  ResidentSize size;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // "VmRSS:     12345 kB"
    if (line.starts_with("VmRSS:")) size.now_kib = std::stol(line.substr(6));
    if (line.starts_with("VmHWM:")) size.peak_kib = std::stol(line.substr(6));
  }
  return size;
}

}  // namespace dilna::bench
