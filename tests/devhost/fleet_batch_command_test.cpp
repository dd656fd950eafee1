// The fleet invoice batch as the sample workshop runs it: dilna-host's stand-in of the
// billing-state service on a loopback port, the sample's fleet order invoiced, and the batch
// run as an entry program.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host_command.h"
#include "support/test_host.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

// A loopback port that nobody listens on now, and whether one is listened on.
int free_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  ::close(s);
  return bound ? ntohs(address.sin_port) : 0;
}
bool listened_on(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return connected;
}

// Today at the station, as the control file gives a day.
std::string today_dmy() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

class FleetBatchCommand : public ::testing::Test {
 protected:
  testing::Outcome host(std::vector<std::string> args) { return testing::run_host(scratch.path(), std::move(args)); }
  fs::path batch() const { return dir / "system" / "DocArch" / "ElitCFS"; }
  void control_file() {
    fs::create_directories(batch() / "Davky");
    std::ofstream(batch() / "Davky" / "Davka.txt")
        << "DAVKA_OD=" << today_dmy() << "\r\nDAVKA_DO=" << today_dmy() << "\r\n";
  }
  testing::Outcome run_batch(const std::string& services) {
    return host({"run", dir.string(), "batch_fleet_automat", "AUTO", "--fleet-services", services});
  }

  testing::TempFolder scratch, place;
  fs::path dir = place.path() / "dilna";
};

// The sample's fleet order, invoiced today, is asked about, sent to the support module's outbox
// and logged; the control file goes to the archive. A batch that cannot reach the service logs
// the failure, and the command points to the log.
TEST_F(FleetBatchCommand, TheSamplesFleetInvoiceIsSentLoggedAndArchived) {
  ASSERT_EQ(host({"init", dir.string()}).exit_code, 0);
  const testing::Outcome closed = host({"close", dir.string(), "Z1000006"});
  ASSERT_EQ(closed.exit_code, 0) << closed.out;
  const std::string invoice = closed.out.substr(closed.out.find("FV"), 9);

  const int port = free_port();
  ASSERT_NE(port, 0);
  testing::RunningHost service(scratch.path(), {"fleet-service", "--port", std::to_string(port), "--seconds", "30"});
  for (int waited = 0; waited < 100 && !listened_on(port); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  control_file();
  const testing::Outcome sent = run_batch("http://127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(sent.out, "batch_fleet_automat: true\n") << sent.err;
  EXPECT_TRUE(fs::exists(dir / "podpory" / "odeslano" / "Z1000006.xml"));
  const std::string log = testing::contents(batch() / "Log" / "Davka.log");
  EXPECT_NE(log.find("Faktura " + invoice + "  -  odeslána distributorovi.\r\n\r\n"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(batch() / "Davky" / "Davka.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(batch() / "Davky" / "Archiv"), fs::directory_iterator()), 1);
  EXPECT_EQ(service.stop().out,
            "http://127.0.0.1:" + std::to_string(port) + "\nStav fakturace " + invoice + ": nevyfakturována\n");

  control_file();
  const testing::Outcome unreachable = run_batch("http://127.0.0.1:" + std::to_string(free_port()));
  EXPECT_NE(unreachable.out.find("Dávka zapsala chybu do protokolu: " + (batch() / "Log" / "Davka.log").string()),
            std::string::npos)
      << unreachable.out;
  EXPECT_NE(testing::contents(batch() / "Log" / "Davka.log").find("Distributor fakturu neuvolnil"), std::string::npos);
}

}  // namespace
}  // namespace dilna
