#pragma once
// The sample workshop with one stored invoice that every export test shares: FV2400017 for
// Stavby Polák a syn s.r.o., a text row, half an hour of labour, two brake pads with their cost
// row, an applied deposit ZF2400003 and the total rounding; GUIDs and the clock are fixed.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/folders.h"
#include "devhost/cards.h"
#include "devhost/layout.h"
#include "io/xml.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::testing {

// The tree of a written document; a file that is not well-formed fails the test that reads it.
inline io::xml::Node read_xml(std::string_view bytes) {
  io::xml::Parsed parsed = io::xml::parse(bytes);
  if (!parsed.root) throw std::runtime_error("not well-formed XML: " + parsed.error);
  return std::move(*parsed.root);
}

// The vehicle module with no card for any vehicle.
class NoVehicleCard final : public VehicleCards {
 public:
  std::vector<std::pair<Text, Value>> card(Int) override { return {}; }
};

// One row of an invoice as the tests store it.
struct StoredRow {
  Text kind;
  Int number;
  Text text;
  Text code = "";
  Text unit = "";
  Decimal quantity = Decimal(0);
  Decimal unit_price = Decimal(0);
  Decimal base = Decimal(0);
  Decimal rate = Decimal(0);
  Decimal vat = Decimal(0);
  Text job_order = "Z000123";
  Text pairing = "";
  Decimal foreign = Decimal(0);
};

class ExportTest : public ::testing::Test {
 protected:
  ExportTest();

  // Stores an invoice header with the fixture's values, changed by `edit`, and its rows.
  Int store_invoice(const std::function<void(Table&, Row&)>& edit, const std::vector<StoredRow>& rows);
  // The shared invoice FV2400017 and its deposit invoice ZF2400003.
  Int store_shared_invoice();
  std::vector<StoredRow> shared_rows() const;

  Table& accounting(const TableDef& table);  // open in the context's session
  std::size_t guid_rows(Int id_fak);
  std::string read(const Text& suite_path) const;
  io::xml::Node parsed(const Text& suite_path) const { return read_xml(read(suite_path)); }
  // The folder of a test's files, as a suite path ending in a separator.
  Text out_folder(std::string_view name) const;
  static std::string expected_file(std::string_view name);
  // Holds a written e-invoice against the public schema when the schema is at hand.
  void expect_valid(const Text& suite_path) const;

  TestHost host;
  devhost::InstallationLayout layout{host.folder.path()};
  Connections connections;
  DataSession session{connections};
  DataSession host_session{connections};
  std::shared_ptr<Installation> installation_;
  std::unique_ptr<devhost::TableCards> cards;
  Context& context = host.context;
  InvoiceState invoice;
  ExportInputs exports;
  std::deque<Text> guids{"8C3A9F4E-1B2D-4E5F-9A6B-7C8D9E0F1A2B", "D4E5F6A7-B8C9-4D0E-8F1A-2B3C4D5E6F70",
                         "0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D", "11111111-2222-4333-8444-555555555555"};
  bool guid_source_fails = false;  // the source gives no GUID
  int guids_made = 0;              // GUIDs made after the listed ones
  Int deposit_invoice_id = 0;
  Int deposit_row_id = 0;
};

// Whether xmllint holds the file against the public schema; nothing when the schema is absent.
std::optional<bool> valid_against_schema(const std::string& real_path);

}  // namespace dilna::testing
