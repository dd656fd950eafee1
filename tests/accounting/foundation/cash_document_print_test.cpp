// The cash-document print: its refusals, the template and rows per kind and currency, the
// values it hands the report, its EET row, and the PDF with the error of its output.
#include <gtest/gtest.h>

#include "accounting/foundation/cash_document_print.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "host/pdf_converter.h"
#include "io/files.h"
#include "schema/cash.h"
#include "schema/eet.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// Prints two stored cash documents through tisk_pd and checks what reaches the report list, the
// message boxes or the PDF converter. Users, company cards and the converter are small doubles
// that the fixture's constructor hangs into the host before it fills the tables and closes them.
// The author's id in the header leads to a user record, whose last value is the branch that the
// company source is then asked for. Paper prints are read back from the host's report list, and
// PDF prints from what the converter double kept.
class Users final : public UserDirectory {
 public:
  // Knows only user 7 and returns the number of records found; on 0 the caller's record stays as
  // it was. Header 501 names user 8 and so has no known author.
  int uzivatel_DO(Int id, int, UserRecord& record) override {
    if (id != 7) return 0;
    record = {7, "  Jana Nováková ", 3};
    return 1;
  }
};

class Companies final : public CompanyCards {
 public:
  // Keeps each branch in the order asked, so that a test can check both the values and the number
  // of questions.
  std::vector<std::optional<Int>> asked;
  std::optional<CompanyCard> Firma_Karta(int, std::optional<Int> branch) override {
    asked.push_back(branch);
    CompanyCard card;
    card.f_nazev = branch ? "Pobočka" : "Servis s.r.o.";
    return card;
  }
};

// A converter that writes the file, remembers what it was given, and may fail.
class Converter final : public ReportPdfConverter {
 public:
  bool refuse = false;
  std::string report;
  std::map<std::string, Value> values;
  std::size_t rows_seen = 0;
  // The session writes what it is given into the converter through a reference, so the values can
  // still be read after the print has dropped the session.
  std::unique_ptr<PdfSession> open_session() override {
    struct Session final : PdfSession {
      Converter& c;
      std::string out;
      explicit Session(Converter& converter) : c(converter) {}
      int set_parameters(const std::string& file, bool, std::string_view) override {
        out = file;
        return 0;
      }
      void set_permissions(const PdfPermissions&) override {}
      void set_passwords(std::string_view, std::string_view) override {}
      void set_document_info(std::string_view, std::string_view, std::string_view) override {}
      void set_values(const std::map<std::string, Value>& v) override { c.values = v; }
      void process(const std::string& file, Table* rows) override {
        c.report = file;
        // Stops after the report's path is kept but before anything is written, so a refused run
        // leaves no output file from here.
        if (c.refuse) fail(error_number::general, "the converter stopped");
        c.rows_seen = 0;
        // Walks the table just as the print handed it over, so any filter on it counts: three
        // stored rows have the id 500, and two must be seen.
        rows->go_top();
        while (!rows->eof()) {
          ++c.rows_seen;
          rows->skip();
        }
        io::write_file(out, "%PDF-1.4\n");
      }
      void finalize() override {}
    };
    return std::make_unique<Session>(*this);
  }
};

class CashPrint : public AccountingTest {
 protected:
  // The doubles are members, constructed before this body runs, so their addresses can be given to
  // the host here.
  CashPrint() {
    host.tc.users = &users;
    host.tc.companies = &companies;
    host.tc.cfn_systemroot = (host.folder.path() / "system").string();
    host.tc.cfl_apptemp = (host.folder.path() / "temp").string();
    std::filesystem::create_directories(host.folder.path() / "temp");
    host.context.modules.pdf_converter = &converter;
    Table& headers = open_as_host("fi_plat");
    // Document 500 has no currency, a known author and a header that names EET row 41; 501 is in
    // EUR, with an unknown author and 0 in place of an EET row.
    add_header(headers, 500, "P0001", "", 7, 41);
    add_header(headers, 501, "P0002", "EUR", 8, 0);
    EXPECT_TRUE(headers.commit());
    Table& rows = open_as_host("fi_polo");
    add_row(rows, 500, "P0001", 2, "21");
    add_row(rows, 500, "P0001", 1, "12");
    add_row(rows, 500, "X0009", 3, "99");  // another document of the same id: not printed
    add_row(rows, 501, "P0002", 1, "21");
    EXPECT_TRUE(rows.commit());
    Table& balance = open_as_host("fi_fina");
    Row b = balance.append();
    balance.set(b, fi_fina::id_doklad, 500);
    balance.set(b, fi_fina::kon_stav, Decimal(1210));
    EXPECT_TRUE(balance.commit());
    Table& eet = open_as_host("fi_plat_et");
    // Rows 40 and 41 both belong to document 500, so only the row number in its header can pick
    // FIK-41. Row 42 belongs to 501, whose header does not name it.
    for (auto [line, document] : {std::pair<Int, Int>{40, 500}, {41, 500}, {42, 501}}) {
      Row e = eet.append();
      eet.set(e, fi_plat_et::id_radek, line);
      eet.set(e, fi_plat_et::id_doklad, document);
      eet.set(e, fi_plat_et::fik, "FIK-" + std::to_string(line));
    }
    EXPECT_TRUE(eet.commit());
    // The print must find nothing open, or the later check that it closes its tables would prove
    // nothing.
    session.close_all();
  }

  static void add_header(Table& t, Int id, const char* number, const char* currency, Int user, Int fiskal) {
    Row r = t.append();
    t.set(r, fi_plat::id_doklad, id);
    t.set(r, fi_plat::cis_doklad, number);
    t.set(r, fi_plat::ucet, "211000");
    t.set(r, fi_plat::mena, currency);
    t.set(r, fi_plat::cast_cel, Decimal(1210));
    t.set(r, fi_plat::uzi_id, user);
    t.set(r, fi_plat::fiskal, fiskal);
  }
  static void add_row(Table& t, Int id, const char* number, Int line, const char* rate) {
    Row r = t.append();
    t.set(r, fi_polo::id_fak, id);
    t.set(r, fi_polo::cis_dok, number);
    t.set(r, fi_polo::subsystem, "POK");
    t.set(r, fi_polo::id_radek, line);
    t.set(r, fi_polo::dph_proc, Decimal::from_text(rate));
  }

  Users users;
  Companies companies;
  Converter converter;
  // Filled by the print and shared by all calls within a test, so a value left from an earlier
  // call would show.
  std::string file;
  std::optional<CaughtError> error;
};

TEST_F(CashPrint, TheTemplateAndItsRowsFollowTheKindAndTheCurrency) {
  struct Case {
    Int id;
    std::optional<Int> kind;
    const char* report;  // empty: nothing printed
    std::size_t rows;
  };
  // Document 500 changes its template with the kind, and prints two rows or one; a missing kind
  // takes po_dok_s_s.frx. The EUR document uses po_dok_dan_v.frx for both kinds tried. Kind 4
  // prints nothing.
  const Case cases[] = {
      {500, print_kind::with_posting, "po_dok_s_r.frx", 2}, {500, {}, "po_dok_s_s.frx", 1},
      {500, print_kind::tax_document, "po_dok_dan.frx", 2}, {500, 4, "", 0},
      {501, print_kind::receipt, "po_dok_dan_v.frx", 1},    {501, print_kind::with_posting, "po_dok_dan_v.frx", 1},
  };
  tisk_pd print(context);
  for (const Case& c : cases) {
    const std::size_t before = host.ui.reports().size();
    // True even for kind 4, since it tells that the document was found; only the number of reports
    // shows whether something was printed.
    EXPECT_TRUE(print.tisk(c.id, c.kind, true, false, file, error));
    if (std::string(c.report).empty()) {
      EXPECT_EQ(host.ui.reports().size(), before);
      continue;
    }
    ASSERT_EQ(host.ui.reports().size(), before + 1);
    const ReportRequest& r = host.ui.reports().back();
    EXPECT_EQ(r.report_template, c.report);
    EXPECT_EQ(r.rows.size(), c.rows) << c.report;
  }
  const ReportRequest& first = host.ui.reports().front();
  EXPECT_EQ(first.rows[0].at("id_radek"), Value(Int{1}));  // by row id
  EXPECT_EQ(first.title, host.texts.PS("102238"));
  for (const char* table : {"fi_fina", "fi_plat", "fi_polo", "fi_plat_et"}) EXPECT_FALSE(session.is_open(table));
}

TEST_F(CashPrint, TheValuesAreThePrintsOwn) {
  tisk_pd print(context);
  ASSERT_TRUE(print.tisk(500, print_kind::receipt, true, false, file, error));
  const auto& v = host.ui.reports().back().values;
  EXPECT_EQ(v.at("gCisPokladna"), Value(Text("211000")));
  EXPECT_EQ(v.at("gSazbaDPH"), Value(Decimal(21)));  // the other document's 99 is not its own
  EXPECT_EQ(v.at("gPokladnik"), Value(Text("Jana Nováková")));
  EXPECT_EQ(v.at("loMf.f_nazev"), Value(Text("Pobočka")));  // the author's company
  EXPECT_EQ(v.at("gCastSlovy"), Value(Text()));             // no word table
  EXPECT_EQ(v.at("fi_fina.kon_stav"), Value(Decimal(1210)));
  EXPECT_EQ(v.at("fi_plat_et.fik"), Value(Text("FIK-41")));  // the row that the header names
  // The lookup throws for a missing key, so this value must be handed over and be null, unlike the
  // EET fields of the second document, whose key must not exist.
  EXPECT_TRUE(v.at("lnHZaokH").is_null());

  ASSERT_TRUE(print.tisk(501, print_kind::receipt, true, false, file, error));
  const auto& foreign = host.ui.reports().back().values;
  EXPECT_EQ(foreign.count("fi_plat_et.fik"), 0U);                       // a header that names no submission has none
  EXPECT_EQ(foreign.at("loMf.f_nazev"), Value(Text("Servis s.r.o.")));  // author unknown
  // One question for each print: branch 3 from the record of user 7, then no branch because user 8
  // is unknown.
  EXPECT_EQ(companies.asked, (std::vector<std::optional<Int>>{Int{3}, std::nullopt}));
}

TEST_F(CashPrint, RefusalsShowTheirBoxUnlessSilent) {
  tisk_pd print(context);
  EXPECT_FALSE(print.tisk(999, print_kind::receipt, false, false, file, error));
  ASSERT_EQ(host.ui.boxes().size(), 1U);
  EXPECT_EQ(host.ui.boxes()[0].text, "Pokladní doklad s ID [999] nenalezen. Nelze vytisknout.");
  EXPECT_EQ(host.ui.boxes()[0].title, "tisk dokladu");
  // The third argument silences the box but not the refusal: the result is still false and the
  // count stays at 1.
  EXPECT_FALSE(print.tisk(999, print_kind::receipt, true, false, file, error));
  EXPECT_EQ(host.ui.boxes().size(), 1U);

  host.tc.cfn_tcdata = (host.folder.path() / "data/tc99").string();  // a company without tables
  EXPECT_FALSE(print.tisk(500, print_kind::receipt, false, false, file, error));
  EXPECT_EQ(host.ui.boxes().back().text, "Účetní soubory nelze vytisknout.");
  // The box carries a general text, while the object keeps the cause with the table's name.
  EXPECT_EQ(print._warning, "Není přístupná tabulka fi_fina");
  EXPECT_TRUE(host.ui.reports().empty());
}

TEST_F(CashPrint, APdfOverTheDocumentsRowsAndTheErrorOfItsOutput) {
  tisk_pd print(context);
  // An old value, to show that the call replaces it: with the new path on success, and with an
  // empty text when the output fails.
  file = "stale";
  ASSERT_TRUE(print.tisk(500, print_kind::tax_document, true, true, file, error));
  EXPECT_FALSE(error);
  ASSERT_FALSE(file.empty());
  // The returned path is in the suite's own form and must be translated before the file system can
  // be asked for it.
  EXPECT_TRUE(io::exists(real_suite_path(context, file)));
  EXPECT_NE(converter.report.find("106\\reports\\po_dok_dan.frx"), std::string::npos);
  EXPECT_EQ(converter.rows_seen, 2U);  // the other document's row is filtered out
  EXPECT_EQ(converter.values.at("gPokladnik"), Value(Text("Jana Nováková")));
  EXPECT_TRUE(host.ui.reports().empty());  // no paper print

  converter.refuse = true;
  // The result and the error are separate answers: a caller that looks only at the result would
  // miss that no PDF was made.
  EXPECT_TRUE(print.tisk(500, print_kind::tax_document, true, true, file, error));  // the document was found
  EXPECT_TRUE(file.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "the converter stopped");
}

}  // namespace
}  // namespace dilna::testing
