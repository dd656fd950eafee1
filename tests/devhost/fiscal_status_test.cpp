// The fiscal registers' status line is the host's: the lines a driver shows while it talks to
// the register of a receipt reach the status line that the host put in the context.
#include <gtest/gtest.h>

#include <sstream>

#include "accounting/documents/pokladna.h"
#include "accounting/fiscal/fiskalpro_link.h"
#include "base/codepage.h"
#include "devhost/console_ui.h"
#include "devhost/numbering.h"
#include "io/files.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"
#include "support/scripted_register.h"

namespace dilna::testing {
namespace {

using Reply = ScriptedRegister::Reply;

// Runs a receipt in `paced`, a second context that shares the host's technical context, texts,
// errors and screen but has its own clock. The status sink writes into a string stream, so a test
// can compare the exact text.
class FiscalStatusLine : public AccountingTest {
 protected:
  FiscalStatusLine() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    // The technical context gets a plain pointer; the fixture's `unique_ptr` keeps the numbering
    // alive while a test runs.
    host.tc.numbering = numbering.get();
    desk_on_fiscal_register();
    // `paced` takes over the data and session id of the base fixture's context, so the receipt
    // works in that same session.
    paced.data = context.data;
    paced.data_session_id = context.data_session_id;
    paced.modules.fiscal_devices = &devices;
  }

  PacedClock clock{DateTime(Date::ymd(2024, 3, 15), 9 * 3600)};
  Context paced{host.tc, host.texts, host.errors, host.ui, clock};
  std::unique_ptr<devhost::SeriesNumbering> numbering;
  std::ostringstream status_out;
  // Members are built in declaration order: the stream must stand before `status`, which is
  // constructed from it.
  devhost::ConsoleDeviceStatus status{status_out};
  FiscalDevices devices{.status = &status};
};

TEST_F(FiscalStatusLine, AReceiptsStatusLinesReachTheHost) {
  ScriptedRegister reg([](const std::string& command) {
    if (command == "FRSTAT") return Reply{{std::string("\x07") + "0000000"}};
    // The length 3 is given because the literal holds a zero byte, at which a plain conversion to
    // `std::string` would stop.
    if (command == "FTDOCINFO") return Reply{{std::string("\x06\x06\x00", 3) + "1\n2\n3\n4\n5\nO-2024-0077\n"}};
    return ScriptedRegister::code(6);
  });
  // Written only once `reg` exists, since its port is known only then, and before the receipt is
  // posted.
  io::write_file(
      (layout.program_folder().parent_path() / "Fiskal.ini").string(),
      codepage::to_cp1250("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(reg.port()) + "\r\nTEST_STAVU_TM=NO\r\n"));
  pokladna cash(paced);
  CashInputs& in = cash.state.in;
  in._datum = Date::ymd(2024, 3, 15);
  in._id_aplikace = 106;
  in._id_operace = 0;
  in._pokladna_cis = "211000";
  in._druh_platby = "P";
  in._dan_udaj = "D";
  in._druh_vyp_dph = 0;
  // The totals agree with the single item below: 100 at 21 % gives 21 of VAT, 121 together.
  in._dph_zak_z = Decimal(100);
  in._dph_zak_d = Decimal(21);
  in._cast_cel = Decimal(121);
  in._fiskal = true;
  cash.state._polozky.push_back({.name = Text("Výměna oleje"),
                                 .amount = Decimal(100),
                                 .vat_rate = Decimal(21),
                                 .plant = Text("1"),
                                 .cost_centre = Text("100"),
                                 .account = Text("602000"),
                                 .kind_code = Int{300}});
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  // Shows that the driver really talked to the scripted register.
  ASSERT_FALSE(reg.commands().empty());
  // The register is told to wait before the receipt opens, and again for its one item.
  const std::string wait(fiskalpro::slovak_wait_line);
  EXPECT_EQ(status_out.str(), "Pokladna: " + wait + "\nPokladna: " + wait + " (1)\n");
}

}  // namespace
}  // namespace dilna::testing
