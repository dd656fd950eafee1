#pragma once
// The fiscal settings that the front end reads from Fiskal.ini and hands to a driver for one
// run, and what a driver needs of its surroundings beyond the host's context.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "io/tcp.h"

namespace dilna {

// Line ends of the EasyPos record files.
namespace record_line_end {
inline constexpr std::string_view crlf = "\r\n";
}  // namespace record_line_end

struct FiscalContext {
  // Folders of the Varos print manager, as the suite writes them, each ending in a backslash
  // once all three are given.
  std::string VAROSIN;   // command folder
  std::string VAROSOUT;  // receipt-answer folder
  std::string VAROSTM;   // status-answer folder
  bool LGTM = false;     // all three folders given and existing
  std::string TestStavTM = "YES";
  bool lgTiskZak = true;  // print the job-order number beside the document number
  std::string TCP_IP;
  int PORT_IP = 6090;
  Decimal TIME_WAIT = Decimal::from_scaled(4, 1);  // seconds before a reply is read
  int NUMB_CYCL = 5000;                            // reply polls in one pass
  std::string TYP_KARTOU = "2";                    // tender index of card payments, as text
  // No-rounding mode: 0 off, else up to 2 as written (a fraction kept); drivers ask whether
  // it is other than 0 and whether it is above 1.
  Decimal lgNoRouding;
  std::string lcCRLF{record_line_end::crlf};
  std::string EASYPATH;  // exchange folder of the EasyPos register; no key fills it

  // Whether the status test of a device runs: unless the setting begins with "NE" or "NO".
  bool status_test_on() const;
  std::chrono::milliseconds time_wait() const;
};

// The settings with their defaults, overridden by the lines of a Fiskal.ini text (UTF-8).
// The Varos folders are only read here; checking them is the front end's.
FiscalContext read_fiscal_settings(std::string_view ini_text);

// Shows a program's window: the EasyPos communication program is started this way.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` (a real path) with `folder` as its current folder, in a normal window.
  virtual void open(const std::string& program, const std::string& folder) = 0;
};

// Where a driver shows its status line and short notices; the host draws them.
class DeviceStatus {
 public:
  virtual ~DeviceStatus() = default;
  virtual void show(std::string_view text) = 0;
  virtual void clear() = 0;
};

// What outlives one receipt: the connection object of the networked registers, kept for the
// whole host process, and the outside components. The cash document owns one.
struct FiscalDevices {
  io::TcpClient socket;
  ProgramStarter* programs = nullptr;  // null: no program can be started
  DeviceStatus* status = nullptr;      // null: status lines and notices are not shown
};

}  // namespace dilna
