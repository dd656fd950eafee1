/*
 * Stages one cash document for a fiscal driver and reads back what the driver did with it. SetUp
 * opens two cursors and two tables, the filling helpers add the header, rows, device code and
 * settings file, and document() gathers the current state into the structure the driver receives.
 * header() has to run before set_header(), document() and guid(), because those work on the
 * current header record.
 */
#pragma once
// A committed cash document in cursors, the header table positioned on it, a Fiskal.ini in
// the parent of the program folder, and a clock whose waits take no time.
#include <gtest/gtest.h>

#include <memory>

#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"
#include "base/codepage.h"
#include "base/text.h"
#include "io/files.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "support/scripted_register.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::testing {

// The status lines and notices that a driver shows, in order.
class RecordedStatus final : public DeviceStatus {
 public:
  void show(std::string_view text) override { lines.emplace_back(text); }
  // A clear is logged as a line of its own instead of emptying the list, so its place among the
  // messages can be checked.
  void clear() override { lines.emplace_back("(cleared)"); }
  std::vector<std::string> lines;
};

// Filled by position: the first five members are given for each row, and those with defaults may
// be left out. The rate is in percent.
struct Item {
  const char* text;
  Decimal quantity;
  Decimal net;
  Decimal vat;
  Decimal rate;
  Int number = 1;
  Int kind = 2;
  const char* account = "604000";
  const char* pairing = "";  // parov_sym
};

class FiscalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation = Installation::create(host.folder.path() / "inst");
    session = std::make_unique<DataSession>(connections);
    header_cursor = &session->create_cursor("QFI_PLAT", qfi_plat::table);
    row_cursor = &session->create_cursor("QFI_POLO", qfi_polo::table);
    headers = &session->create(host.folder.path() / "inst/data/ucto/fi_plat.dbf", fi_plat::table,
                               OpenOptions{.buffering = Buffering::table_optimistic});
    codes = &session->create(host.folder.path() / "inst/data/ucto/ci_polo.dbf", ci_polo::table);
    host.tc.ats_dph = {Decimal(), Decimal(20), Decimal(10), Decimal(), Decimal(), Decimal()};
    host.tc.iNarodSpec = national_variant::slovak;
  }

  // The document's header; kind "P" receipt or "V" expense.
  void header(const char* kind, Decimal total, const char* classification = "", Decimal card = Decimal()) {
    // The row is filled before it goes into the cursor, so table and cursor start with the same
    // values.
    Row row = headers->append();
    headers->set(row, fi_plat::id_doklad, Int{501});
    headers->set(row, fi_plat::cis_doklad, std::string("P240001"));
    headers->set(row, fi_plat::druh_platby, std::string(kind));
    headers->set(row, fi_plat::cast_cel, total);
    headers->set(row, fi_plat::cast_karta, card);
    headers->set(row, fi_plat::zarazeni, std::string(classification));
    headers->set(row, fi_plat::ucet, std::string("211100"));
    // The time is given in seconds after midnight, here 50829 for 14:07:09.
    headers->set(row, fi_plat::uzi_dat, DateTime(Date::ymd(2024, 3, 5), 14 * 3600 + 7 * 60 + 9));
    headers->go_top();
    header_cursor->append(row);
    header_cursor->go_top();
  }
  void set_header(std::string_view field, const Value& value) {
    // The driver gets the header row from the cursor and the table beside it, so a change has to
    // reach both or they would disagree.
    headers->replace(field, value);
    header_cursor->replace(field, value);
  }
  void item(const Item& item) {
    Row row = row_cursor->append();
    row_cursor->set(row, qfi_polo::id_fak, Int{501});
    row_cursor->set(row, qfi_polo::cis_dok, std::string("P240001"));
    row_cursor->set(row, qfi_polo::pol_text, std::string(item.text));
    row_cursor->set(row, qfi_polo::mnozstvi, item.quantity);
    row_cursor->set(row, qfi_polo::cast_b_d, item.net);
    row_cursor->set(row, qfi_polo::cast_dph, item.vat);
    row_cursor->set(row, qfi_polo::dph_proc, item.rate);
    row_cursor->set(row, qfi_polo::cis_radku, item.number);
    row_cursor->set(row, qfi_polo::druh_rad, item.kind);
    row_cursor->set(row, qfi_polo::sklad, Int{1});
    row_cursor->set(row, qfi_polo::ucet_pol, std::string(item.account));
    row_cursor->set(row, qfi_polo::parov_sym, std::string(item.pairing));
  }
  // An ordinary row of kind 2 without VAT, told apart from goods by its text and the line number
  // 999997.
  void rounding(Decimal amount) { item({"zaokrouhlení částky", Decimal(1), amount, Decimal(), Decimal(), 999997}); }
  void device(const char* key) {
    Row row = codes->append();
    codes->set(row, ci_polo::cislo_ci, Int{101});
    // The same account as in header(), which ties the document's cash desk to this device key.
    codes->set(row, ci_polo::cislo_po, std::string("211100"));
    codes->set(row, ci_polo::hod10, std::string(key));
  }
  void ini(const std::string& text) {
    io::write_file((host.folder.path() / "Fiskal.ini").string(), codepage::to_cp1250(text));
  }

  FiscalDocument& document() {
    doc.header = header_cursor->current();
    // Emptied first, so that a second call does not double the rows.
    doc.rows.clear();
    for (const Row& row : row_cursor->all()) doc.rows.push_back(row);
    doc.fi_plat = headers;
    doc.ci_polo = codes;
    return doc;
  }
  // Read from the table, not the cursor, as the table is what the driver is given for storing a
  // receipt id.
  std::string guid() const { return headers->current()[fi_plat::guid]; }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const MessageBox& box : host.ui.boxes()) texts.push_back(box.text);
    return texts;
  }

  TestHost host;
  // Ten days after the document's own date, so a time taken from the wrong source shows up in the
  // frames.
  PacedClock clock{DateTime(Date::ymd(2024, 3, 15), 9 * 3600)};
  // Holds on to the host and the clock, so both must be declared above it: members are initialised
  // in order of declaration.
  Context context{host.tc, host.texts, host.errors, host.ui, clock};
  std::shared_ptr<Installation> installation;
  Connections connections;
  std::unique_ptr<DataSession> session;
  Table* header_cursor = nullptr;
  Table* row_cursor = nullptr;
  Table* headers = nullptr;
  Table* codes = nullptr;
  FiscalDocument doc;
  FiscalDevices devices;
};

inline Decimal d(const char* text) { return Decimal::from_text(text); }
// A value as a table of the suite holds it: padded with blanks to the field's width.
inline std::string stored(const char* value, std::size_t width) { return text::padded(value, width); }

}  // namespace dilna::testing
