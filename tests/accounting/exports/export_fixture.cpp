/*
 * Builds a sample installation on disk and wires a host context to it, so that a test can store
 * invoices, run an export and check the written file. The tables that `accounting` opens live in
 * the same session that the context uses, so an export sees the rows a test has stored.
 * `store_shared_invoice` calls `store_invoice` twice and links the two documents through the ids
 * kept in `deposit_invoice_id` and `deposit_row_id`. The path helpers turn suite paths into real
 * ones for reading and for the schema check.
 */
#include "export_fixture.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/folders.h"
#include "devhost/sample_company.h"
#include "io/files.h"
#include "schema/invoices.h"
#include "schema/open_items.h"

namespace dilna::testing {

ExportTest::ExportTest() {
  installation_ = Installation::create(layout.root);
  {
    // The builder session ends with this block, before the cards or the fixture's own sessions
    // open a table of the new installation.
    DataSession builder(connections);
    devhost::build_sample_installation(builder, layout);
  }
  devhost::fill_sample_context(host.tc, layout);
  host.tc.server_clock = &host.clock;
  // `string()` gives the path without a closing separator, so one is added here, as in
  // `out_folder`.
  host.tc.cfn_docarchroot = (layout.root / "DocArch").string() + "/";
  cards = std::make_unique<devhost::TableCards>(host_session, layout);
  host.tc.companies = cards.get();
  host.tc.customers = cards.get();
  // When company 2 has no card, `oFirma` keeps what `fill_sample_context` left in it.
  if (auto company = cards->Firma_Karta(2)) host.tc.oFirma = *company;
  context.data = &session;
  construct_document(context, invoice);
  invoice.in._isdoc_logo = false;
  // The listed GUIDs go out first, in order. Once those four are used up, numbered ones follow, so
  // the fifth call gives 00000000-0000-4000-8000-000000000001. An empty text stands for a source
  // that fails, and such a call uses up no GUID.
  exports.new_guid = [this] {
    if (guid_source_fails) return Text{};
    if (guids.empty()) return fmt::format("00000000-0000-4000-8000-{:012}", ++guids_made);
    Text next = guids.front();
    guids.pop_front();
    return next;
  };
}

// The alias is the table's own name, which is what `find` looks for, so a second call returns the
// table already open. A test that closes a table gets it opened afresh by the next call.
Table& ExportTest::accounting(const TableDef& table) {
  if (Table* open = session.find(table.name)) return *open;
  return session.open(layout.accounting_table(table), {.alias = std::string(table.name), .database = "NUVEL"});
}

// `edit` runs after the default values and before the rows are stored. A number or accounting date
// it changes therefore reaches the rows too, while their subsystem and `druh_fak` stay VYF and FV
// whatever it does. An empty `edit` is skipped.
Int ExportTest::store_invoice(const std::function<void(Table&, Row&)>& edit, const std::vector<StoredRow>& rows) {
  Table& headers = accounting(fi_hlav::table);
  Table& lines = accounting(fi_radky::table);
  Row h = headers.append();
  headers.set(h, fi_hlav::subsystem, "VYF");
  headers.set(h, fi_hlav::cis_fak, "FV2400017");
  headers.set(h, fi_hlav::druh_fak, "FV");
  headers.set(h, fi_hlav::typ_fak, "F");
  headers.set(h, fi_hlav::dat_ucto, Date::ymd(2024, 3, 15));
  headers.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 15));
  headers.set(h, fi_hlav::dat_zd_pl, Date::ymd(2024, 3, 14));
  headers.set(h, fi_hlav::dat_splat, Date::ymd(2024, 3, 29));
  headers.set(h, fi_hlav::id_organ, devhost::sample_customer::company);
  headers.set(h, fi_hlav::ico_organ, "27081753");
  headers.set(h, fi_hlav::dic_organ, "CZ27081753");
  headers.set(h, fi_hlav::naz_organ1, "Stavby Polák a syn s.r.o.");
  headers.set(h, fi_hlav::ulice1, "Průmyslová 1184");
  headers.set(h, fi_hlav::psc, "280 02");
  headers.set(h, fi_hlav::misto, "Kolín");
  headers.set(h, fi_hlav::stat, "CZE");
  headers.set(h, fi_hlav::objednavka, "OBJ-77/2024");
  headers.set(h, fi_hlav::varib_sym, "2400017");
  headers.set(h, fi_hlav::konst_sym, "0308");
  headers.set(h, fi_hlav::cis_u_plat, "19-4411220033");
  headers.set(h, fi_hlav::smer_k_ban, "0100");
  headers.set(h, fi_hlav::banka, "Komerční banka");
  headers.set(h, fi_hlav::zp_platby, "P");
  headers.set(h, fi_hlav::kurz, Decimal(1));
  headers.set(h, fi_hlav::jednotka, 1);
  // These totals match `shared_rows`: 595 + 1700 - 500 = 1795 and 124.95 + 357 - 105 = 376.95.
  // Their sum, 2171.95, and the rounding row of 0.05 make 2172.00. The cost row N counts in none
  // of them, so a change to a row's amount needs a change here.
  headers.set(h, fi_hlav::cast_cel, Decimal::from_text("1795.00"));
  headers.set(h, fi_hlav::cast_dane, Decimal::from_text("376.95"));
  headers.set(h, fi_hlav::cast_sum, Decimal::from_text("2172.00"));
  headers.set(h, fi_hlav::dph_proc, Decimal(21));
  headers.set(h, fi_hlav::zakazka, "Z000123");
  headers.set(h, fi_hlav::spz_kod, "2SC 4411");
  headers.set(h, fi_hlav::vin_kod, "TMBJJ7NE8H0123456");
  headers.set(h, fi_hlav::uzi_id, 1);
  headers.set(h, fi_hlav::vystavil, "Eva Marková");
  if (edit) edit(headers, h);
  // Read before the commit, because each row below has to carry the header's id.
  const Int id = h[fi_hlav::id_fak];
  for (const StoredRow& r : rows) {
    Row row = lines.append();
    lines.set(row, fi_radky::id_fak, id);
    lines.set(row, fi_radky::subsystem, "VYF");
    lines.set(row, fi_radky::cis_fak, h[fi_hlav::cis_fak]);
    lines.set(row, fi_radky::dat_ucto, h[fi_hlav::dat_ucto]);
    lines.set(row, fi_radky::druh_fak, "FV");
    lines.set(row, fi_radky::druh_radku, r.kind);
    lines.set(row, fi_radky::cis_radku, r.number);
    lines.set(row, fi_radky::pol_text, r.text);
    lines.set(row, fi_radky::pol_cislo, r.code);
    lines.set(row, fi_radky::tj, r.unit);
    lines.set(row, fi_radky::mnozstvi, r.quantity);
    lines.set(row, fi_radky::cena_jed, r.unit_price);
    lines.set(row, fi_radky::cast_b_d, r.base);
    lines.set(row, fi_radky::dph_proc, r.rate);
    lines.set(row, fi_radky::cast_dph, r.vat);
    // The amount with VAT is derived, not given: 595 + 124.95 is stored as 719.95.
    lines.set(row, fi_radky::cast_kc, r.base + r.vat);
    lines.set(row, fi_radky::cast_cm, r.foreign);
    lines.set(row, fi_radky::zakazka, r.job_order);
    lines.set(row, fi_radky::parov_sym, r.pairing);
    // With several U rows the last one wins; a call without such a row leaves the earlier id in
    // place.
    if (r.kind == "U") deposit_row_id = row[fi_radky::id_radek];
  }
  // `EXPECT_TRUE` and not `ASSERT_TRUE`, which cannot be used in a function that returns a value.
  // A failed commit marks the test as failed, but the id is still returned.
  EXPECT_TRUE(headers.commit());
  EXPECT_TRUE(lines.commit());
  return id;
}

std::vector<StoredRow> ExportTest::shared_rows() const {
  const auto d = [](const char* s) { return Decimal::from_text(s); };
  return {
      {.kind = "T", .number = 1, .text = "Oprava brzd dle zakázky Z000123"},
      {.kind = "P",
       .number = 2,
       .text = "Výměna brzdových destiček",
       .code = "PR-0112",
       .unit = "hod",
       .quantity = d("0.5"),
       .unit_price = d("1190"),
       .base = d("595"),
       .rate = d("21"),
       .vat = d("124.95")},
      {.kind = "P",
       .number = 3,
       .text = "Brzdové destičky přední",
       .code = "0986494053",
       .unit = "ks",
       .quantity = d("2"),
       .unit_price = d("850"),
       .base = d("1700"),
       .rate = d("21"),
       .vat = d("357")},
      {.kind = "N",
       .number = 4,
       .text = "Brzdové destičky přední",
       .code = "0986494053",
       .unit = "ks",
       .quantity = d("2"),
       .unit_price = d("520"),
       .base = d("1040")},
      {.kind = "U",
       .number = 5,
       .text = "Odpočet zálohy ZF2400003 ze dne 01.03.2024",
       .quantity = d("1"),
       .base = d("-500"),
       .rate = d("21"),
       .vat = d("-105"),
       .pairing = "ZF2400003"},
      {.kind = "Z", .number = 999999, .text = "Zaokrouhlení", .base = d("0.05")},
  };
}

// The deposit invoice is stored first, since the pairing and deposit records below need its id. It
// has no rows, so `deposit_row_id` comes from the second call.
Int ExportTest::store_shared_invoice() {
  deposit_invoice_id = store_invoice(
      [](Table& t, Row& h) {
        // The other header values, amounts and variable symbol included, stay those of the shared
        // invoice.
        t.set(h, fi_hlav::cis_fak, "ZF2400003");
        t.set(h, fi_hlav::typ_fak, "Z");
        t.set(h, fi_hlav::dph_vyp, 1);
      },
      {});
  const Int id = store_invoice({}, shared_rows());
  // The deposit is tied to the invoice twice: here document to document, and in `fi_zaloh` to the
  // very row that deducts it.
  Table& pairings = accounting(fi_parov::table);
  Row p = pairings.append();
  pairings.set(p, fi_parov::id_doklad_1, id);
  pairings.set(p, fi_parov::subsystem_1, "VYF");
  pairings.set(p, fi_parov::doklad_2, "ZF2400003");
  pairings.set(p, fi_parov::subsystem_2, "VYF");
  pairings.set(p, fi_parov::id_doklad_2, deposit_invoice_id);
  EXPECT_TRUE(pairings.commit());
  Table& deposits = accounting(fi_zaloh::table);
  Row z = deposits.append();
  deposits.set(z, fi_zaloh::id_zal, deposit_invoice_id);
  deposits.set(z, fi_zaloh::subsystem_zal, "VYF");
  deposits.set(z, fi_zaloh::id_radku_fa, deposit_row_id);
  deposits.set(z, fi_zaloh::id_fak, id);
  EXPECT_TRUE(deposits.commit());
  return id;
}

// Blank rows that the lookup yields are not counted.
std::size_t ExportTest::guid_rows(Int id_fak) {
  std::size_t n = 0;
  for (const Row& row : accounting(fi_guid::table).find(fi_guid::IIDFAK, id_fak)) n += row.blank() ? 0 : 1;
  return n;
}

std::string ExportTest::read(const Text& suite_path) const {
  return io::read_file(real_suite_path(context, suite_path));
}

Text ExportTest::out_folder(std::string_view name) const { return (layout.root / "out" / name).string() + "/"; }

// Without `DILNA_SOURCE_DIR` the path is relative, so the tests must then run from the repository
// root.
std::string ExportTest::expected_file(std::string_view name) {
  const char* source = std::getenv("DILNA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/accounting/exports/expected/" + std::string(name);
}

// Without the schema nothing is checked and the test still passes.
void ExportTest::expect_valid(const Text& suite_path) const {
  const std::optional<bool> valid = valid_against_schema(real_suite_path(context, suite_path));
  if (valid) {
    EXPECT_TRUE(*valid) << suite_path;
  }
}

std::optional<bool> valid_against_schema(const std::string& real_path) {
  // The public schema lies beside the repository; it is not part of it.
  const char* given = std::getenv("DILNA_ISDOC_SCHEMA");
  const char* source = std::getenv("DILNA_SOURCE_DIR");
  // `DILNA_ISDOC_SCHEMA` names the schema file itself and wins over the path derived from the
  // source folder.
  const std::string schema =
      given ? std::string(given) : std::string(source ? source : ".") + "/../shared/isdoc/isdoc-invoice-5.2.3.xsd";
  if (!io::exists(schema)) return std::nullopt;
  const std::string command = "xmllint --noout --nonet --schema '" + schema + "' '" + real_path + "' 2>/dev/null";
  // Any status but 0 gives false, also when the shell finds no xmllint; only an absent schema
  // gives no answer.
  return std::system(command.c_str()) == 0;
}

}  // namespace dilna::testing
