// A cash receipt written by the cash writer reaches the fiscal device of its desk, and the
// receipt id that the device reports is stored with the document; a failing device never
// undoes the document.
#include <gtest/gtest.h>

#include "accounting/documents/pokladna.h"
#include "base/codepage.h"
#include "devhost/numbering.h"
#include "io/files.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"
#include "support/scripted_register.h"

namespace dilna::testing {
namespace {

using Commands = std::vector<std::string>;
using Reply = ScriptedRegister::Reply;

// Writes a cash receipt through pokladna and checks both ends: the commands that reach a scripted
// register and the rows left in the data. A test calls serve() first, because ini() needs the port
// of the running register, and then passes receipt() to write(). The stored header is read back in
// a session of its own. The document has to succeed whether or not the device does.
class CashHandOverTest : public AccountingTest {
 protected:
  // The paced context takes over the data and the session id of the fixture's context, so the
  // document is written into the same data while its waits run on the paced clock.
  CashHandOverTest() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering.get();
    desk_on_fiscal_register();
    paced.data = context.data;
    paced.data_session_id = context.data_session_id;
  }

  void serve() {
    // The reply to FTDOCINFO is three leading bytes and then lines, of which the sixth is the
    // receipt id. The explicit length 3 keeps the zero byte in the string.
    reg = std::make_unique<ScriptedRegister>([](const std::string& command) {
      if (command == "FRSTAT") return Reply{{std::string("\x07") + "0000000"}};
      if (command == "FTDOCINFO") return Reply{{std::string("\x06\x06\x00", 3) + "1\n2\n3\n4\n5\nO-2024-0077\n"}};
      return ScriptedRegister::code(6);
    });
  }
  // Fiskal.ini beside the program folder, naming the register.
  void ini(int port) {
    // TEST_STAVU_TM=NO leaves out the FRSTAT question, which is why the first command of a receipt
    // is FTUID.
    io::write_file(
        (layout.program_folder().parent_path() / "Fiskal.ini").string(),
        codepage::to_cp1250("TCP/IP=127.0.0.1\r\nPORT/IP=" + std::to_string(port) + "\r\nTEST_STAVU_TM=NO\r\n"));
  }

  // A receipt of 100.00 and 21 % VAT for an oil change, to be printed.
  pokladna& receipt(bool print) {
    // A new receipt replaces the one held in the fixture, so a reference from an earlier call must
    // not be used afterwards.
    cash = std::make_unique<pokladna>(paced);
    CashInputs& in = cash->state.in;
    in._datum = Date::ymd(2024, 3, 15);
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._pokladna_cis = "211000";
    in._druh_platby = "P";
    in._dan_udaj = "D";
    in._druh_vyp_dph = 0;
    // The header amounts agree with the single row below: 100 plus 21 % is 121.
    in._dph_zak_z = Decimal(100);
    in._dph_zak_d = Decimal(21);
    in._cast_cel = Decimal(121);
    in._fiskal = print;
    cash->state._polozky.push_back({.name = Text("Výměna oleje"),
                                    .amount = Decimal(100),
                                    .vat_rate = Decimal(21),
                                    .plant = Text("1"),
                                    .cost_centre = Text("100"),
                                    .account = Text("602000"),
                                    .kind_code = Int{300}});
    return *cash;
  }
  // A device failure must not show here: the result code is expected to be 0 even when the
  // register cannot be reached.
  void write(pokladna& document) {
    EXPECT_TRUE(document.zapisdoklad()) << document.result().popischyby;
    EXPECT_EQ(document.result().kodchyby, 0) << document.result().popischyby;
  }

  // The stored header of the new document, read in a session of its own.
  Row stored_header(Int id) {
    Connections others;
    DataSession reader(others);
    Table& headers = reader.open(accounting_table("fi_plat"), {.alias = "reader"});
    const std::optional<Row> row = headers.first(fi_plat::ID_DOKLAD, id);
    EXPECT_TRUE(row.has_value());
    // A missing row has already failed the test above; the empty Row merely lets the remaining
    // checks run.
    return row.value_or(Row{});
  }

  // The clock is declared before the context because the context is built from it, and members are
  // initialised in order of declaration.
  PacedClock clock{DateTime(Date::ymd(2024, 3, 15), 9 * 3600)};
  Context paced{host.tc, host.texts, host.errors, host.ui, clock};
  std::unique_ptr<devhost::SeriesNumbering> numbering;
  std::unique_ptr<ScriptedRegister> reg;
  std::unique_ptr<pokladna> cash;
};

TEST_F(CashHandOverTest, TheCommittedReceiptIsPrintedAndItsIdStored) {
  serve();
  ini(reg->port());
  pokladna& document = receipt(true);
  write(document);
  // The number is read after the write, when the document has received its final one.
  const Text number = *document.result().number_text();
  const Commands sent = reg->commands();
  // Guards the access to sent[0] and the range that starts at the second command.
  ASSERT_GE(sent.size(), 3u);
  // The receipt carries the final number, and the stored rows: 100 and 21 of VAT.
  EXPECT_TRUE(sent[0].starts_with("FTUID" + text::trim(number) + "-")) << sent[0];
  EXPECT_EQ(Commands(sent.begin() + 1, sent.end()),
            (Commands{"FTOPEN0", "FTEXTPokladniční doklad " + text::trim(number), "FITEMA121.00", "FITEMTVýměna oleje",
                      "FITEMQ1.00", "FITEMV1", "FTOTA121.00", "FPAYRHotovosť", "FPAYI1", "FPAYA121.00", "FTCLOSE",
                      "FTDOCINFO", "FTCLOSE"}));
  const Row header = stored_header(document.result().noveID);
  EXPECT_EQ(text::trim(header[fi_plat::guid]), "O-2024-0077");
  EXPECT_EQ(header[fi_plat::cis_doklad], number);
  EXPECT_EQ(header[fi_plat::cast_cel], Decimal(121));
}

TEST_F(CashHandOverTest, AnUnreachableDeviceLeavesTheDocumentStored) {
  ini(1);  // nothing listens there
  pokladna& document = receipt(true);
  write(document);
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes().back().text, "chyba LAN spojenia");
  const Row header = stored_header(document.result().noveID);
  EXPECT_EQ(header[fi_plat::cast_cel], Decimal(121));
  EXPECT_EQ(text::trim(header[fi_plat::guid]), "");
  EXPECT_EQ(stored_rows("fi_polo"), 1u);
}

// Two conditions are tried separately: first the settings exist but printing is not asked for,
// then it is asked for but Fiskal.ini is gone. Neither opens a connection or shows a box.
TEST_F(CashHandOverTest, NothingIsPrintedUnlessAskedAndSetUp) {
  serve();
  ini(reg->port());
  write(receipt(false));
  EXPECT_EQ(reg->connections(), 0);
  std::filesystem::remove(layout.program_folder().parent_path() / "Fiskal.ini");
  write(receipt(true));
  EXPECT_EQ(reg->connections(), 0);
  EXPECT_TRUE(host.ui.boxes().empty());
}

}  // namespace
}  // namespace dilna::testing
