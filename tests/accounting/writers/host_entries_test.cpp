// The host's entries, called as a host calls them: on objects the module's registry made by
// class name, after a write stored the invoice they work on.
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pokladna.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/foundation/folders.h"
#include "host/job_order_view.h"
#include "invoice_fixture.h"
#include "io/files.h"
#include "io/xml.h"
#include "tests/accounting/writers/cash_fixture.h"

namespace dilna::testing {
namespace {

// The vehicle module, whose cards the history XML reads; its vehicles have empty cards.
struct EmptyCards final : VehicleCards {
  std::vector<std::pair<Text, Value>> card(Int) override { return {}; }
};

class HostEntriesTest : public InvoiceTest {
 protected:
  HostEntriesTest() {
    host.tc.companies = cards.get();
    if (auto company = cards->Firma_Karta(2)) host.tc.oFirma = *company;
  }

  template <class T>
  std::unique_ptr<T> made(const char* name) {
    std::unique_ptr<T> object = host.registry.create_as<T>(name, context);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  Text folder(std::string_view name) const { return (layout.root / "out" / name).string() + "/"; }
  bool exists(const Text& suite_path) const {
    return !suite_path.empty() && io::exists(real_suite_path(context, suite_path));
  }

  // Writes the fixture's labour invoice through an object of the registry.
  std::unique_ptr<pohledavka> written_invoice(bool end_my_trans = false) {
    std::unique_ptr<pohledavka> invoice = made<pohledavka>("POHLEDAVKA");
    fill(*invoice);
    invoice->state.in._end_my_trans = end_my_trans;
    EXPECT_TRUE(invoice->zapispohledavku()) << invoice->result().popischyby;
    return invoice;
  }
};

TEST_F(HostEntriesTest, TheInvoiceWriterPublishesTheHeaderItWrote) {
  std::unique_ptr<pohledavka> invoice = written_invoice();
  const std::vector<Row> headers = stored("fi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(invoice->writer.pra_cis_fa, *invoice->result().number_text());
  EXPECT_EQ(invoice->writer.pra_id_fa, headers[0][fi_hlav::id_fak]);
  // Application 106 with operation 0 names the receivable kind "FV" in list 202; the host reads
  // it as the header's field of ten characters holds it.
  EXPECT_EQ(invoice->writer._druh_fak, "FV        ");
  EXPECT_EQ(text::trim(headers[0][fi_hlav::druh_fak]), "FV");
}

// Each export entry of the invoice object writes its file for the invoice the host names or
// stands on; the e-invoice leaves its supplier card for the host.
TEST_F(HostEntriesTest, EveryExportEntryOfTheInvoiceWritesItsFile) {
  const Int id = written_invoice()->result().noveID;
  std::unique_ptr<pohledavka> invoice = made<pohledavka>("pohledavka");
  InvoiceInputs& in = invoice->state.in;
  in._xml_path = folder("xml");
  in._xml_path2 = folder("xml2");
  in._xml_path_history = folder("history");
  invoice->writer.exports._isdoc_path = folder("isdoc");
  EmptyCards vehicles;
  invoice->writer.exports.vehicles = &vehicles;
  for (const Text& f : {in._xml_path, in._xml_path2, in._xml_path_history, invoice->writer.exports._isdoc_path})
    io::make_folders(real_suite_path(context, f));
  // The host's entry stands the tables on the invoice; the other XML entries take that one.
  ASSERT_TRUE(invoice->vytvor_xml(id, std::nullopt)) << invoice->result().popischyby;
  struct Entry {
    const char* name;
    std::function<bool()> call;
    std::function<Text()> file;
  };
  const Entry entries[] = {
      {"export_xml", [&] { return invoice->export_xml(); }, [&] { return in._xml_file; }},
      {"export_xml2", [&] { return invoice->export_xml2(); },
       [&] { return io::list_folder(real_suite_path(context, in._xml_path2)).empty() ? Text() : in._xml_path2; }},
      {"export_xml_history", [&] { return invoice->export_xml_history(); }, [&] { return in._xml_file_history; }},
      {"export_xmlisdoc523", [&] { return invoice->export_xmlisdoc523(id); },
       [&] { return invoice->writer.exports._isdoc_file; }},
      {"export_xmlisdoc", [&] { return invoice->export_xmlisdoc(id, 1); },
       [&] { return invoice->writer.exports._isdoc_file; }},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(e.call()) << invoice->result().kodchyby << " " << invoice->result().popischyby;
    EXPECT_TRUE(exists(e.file())) << e.file();
  }
  // The e-invoice left the main company's card, as branch 1 has none of its own.
  ASSERT_TRUE(invoice->writer.exports.loMf);
  EXPECT_EQ(invoice->writer.exports.loMf->card.f_ico, host.tc.oFirma.f_ico);
  // The VAT breakdown of the stored invoice is rebuilt from its rows: 1000 at 21 %.
  EXPECT_TRUE(invoice->_dopocet_fa(std::variant<Int, Text>(id))) << invoice->state.in._warning.value_or("");
  EXPECT_EQ(invoice->state.in._dph_zak_z, Decimal(1000));
  EXPECT_EQ(invoice->state.in._dph_zak_d, Decimal(210));
}

TEST_F(HostEntriesTest, TheEInvoicesNamedStepsWorkOnTheirOwn) {
  std::unique_ptr<pohledavka> invoice = made<pohledavka>("pohledavka");
  // A new object names the first branch, so that an e-invoice embedded by `vytvor_xml` has one.
  EXPECT_EQ(invoice->state.in._id_provozovny, 1);
  invoice->export_xmlisdoc_dej_provoz(0);
  ASSERT_TRUE(invoice->writer.exports.loMf);
  EXPECT_EQ(invoice->writer.exports.loMf->card.f_ico, host.tc.oFirma.f_ico);

  // A host node is kept only for the job order of the header or line it is written into.
  io::xml::Document document("Invoice");
  document.root().set_attribute("xmlns:ino", ino_namespace);
  const HostNode node{.nodeName = Text("vuz"), .nodeValue = Text("Z000123")};
  const auto written = [&] { return *io::xml::parse(document.bytes("UTF-8")).root; };
  invoice->export_xmlisdoc_head_other_add_element(node, document.root(), "Z000999");
  EXPECT_EQ(written().child("Extensions"), nullptr);
  invoice->export_xmlisdoc_item_other_add_element(node, document.root(), " Z000123");
  const io::xml::Node root = written();
  ASSERT_EQ(root.children_named("Extensions").size(), 1u);
  EXPECT_EQ(root.at("Extensions/ino:vuz")->text(), "Z000123");

  // The SHA-256 digest of "abc", in Base64; no other algorithm is known.
  const std::string file = (layout.root / "abc.txt").string();
  std::ofstream(file, std::ios::binary) << "abc";
  EXPECT_EQ(invoice->export_xmlisdoc523_hashfile(256, file), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(invoice->export_xmlisdoc523_hashfile(1, file), "");
  EXPECT_EQ(invoice->export_xmlisdoc523_hashfile(256, file + ".missing"), "");
}

// A write under `_end_my_trans` leaves its transaction to the caller, who ends it through the
// object: true keeps the invoice, false takes it back with its open item and its posting.
TEST_F(HostEntriesTest, TheCallerEndsAWritesTransactionThroughTheObject) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    std::unique_ptr<pohledavka> invoice = written_invoice(true);
    EXPECT_EQ(connections.level(), 1);
    invoice->_zapis_trans(keep);
    EXPECT_EQ(connections.level(), 0);
    EXPECT_EQ(stored("fi_hlav").size(), keep ? 1u : 0u);
    EXPECT_EQ(stored("fi_parov").size(), keep ? 1u : 0u);
    EXPECT_EQ(stored("uc_hlav").size(), keep ? 1u : 0u);
    session.close_all();
  }
}

// Each document object the e-history receives is one its history export can be called on.
TEST_F(HostEntriesTest, TheDocumentObjectsAreHistoryDocuments) {
  for (const char* name : {"pohledavka", "pokladna", "interni_doklad"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(host.registry.create_as<HistoryDocument>(name, context), nullptr);
  }
  EXPECT_NE(host.registry.create_as<JobOrderView>("cuszakazka", context), nullptr);
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// The host's form that holds a cash document object.
struct PairingForm final : CashDocumentHolder {
  void sparovat_kurz_rozdil(const Decimal& difference) override { differences.push_back(difference); }
  std::vector<Decimal> differences;
};

using CashHolderTest = CashTest;

// A summarised posting of a document with a bank rate hands the signed difference between the
// desk's total and the currency total at that rate to the form that holds the object.
TEST_F(CashHolderTest, TheHoldingFormReceivesTheSignedExchangeDifference) {
  Table& settings = open_as_host("uc_nast", Buffering::none);
  settings.set(settings.all().all().front(), uc_nast::ob_suma_exp, Int{1});
  session.close("uc_nast");
  const Text receipt = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  // The stored receipt took 46 in the currency at a bank rate of 26, the host's values.
  Table& headers = open_as_host("fi_plat", Buffering::none);
  for (Row row : headers.all().all()) {
    if (text::trim(row[fi_plat::cis_doklad]) != receipt) continue;
    headers.set(row, fi_plat::kurz_ban, Decimal(26));
    headers.set(row, fi_plat::cast_kc_z, Decimal(46));
  }
  session.close("fi_plat");

  PairingForm form;
  std::unique_ptr<pokladna> cash = host.registry.create_as<pokladna>("Pokladna", context);
  ASSERT_NE(cash, nullptr);
  cash->writer.holder = &form;
  cash->state.common.tichy_chod = true;
  cash->state.in._datum = Date::ymd(2024, 3, 20);
  cash->state.in._id_aplikace = 106;
  cash->state.in._id_operace = 0;
  ASSERT_TRUE(cash->zapisdoklad(false, receipt, true)) << cash->result().popischyby;
  const std::optional<Row> storno = stored_header(*cash->result().number_text());
  ASSERT_TRUE(storno);
  const Row& h = *storno;
  ASSERT_EQ(h[fi_plat::kurz_ban], Decimal(26));
  EXPECT_EQ(form.differences,
            std::vector<Decimal>{h[fi_plat::cast_cel] - (h[fi_plat::cast_kc_z] * Decimal(26)).money()});
}

// A cash write inside the caller's transaction leaves its end to the caller, who ends it
// through the object: false takes the document back with its desk line and its posting.
TEST_F(CashHolderTest, TheCallerEndsACashWritesTransactionThroughTheObject) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    const std::size_t before = stored("fi_plat").size(), lines_before = desk_lines().size();
    std::unique_ptr<pokladna> cash = host.registry.create_as<pokladna>("pokladna", context);
    ASSERT_NE(cash, nullptr);
    fill(*cash, Date::ymd(2024, 3, 15), Decimal(100), true);
    connections.begin();
    EXPECT_FALSE(written(*cash).empty());
    EXPECT_EQ(connections.level(), 1);
    cash->_zapis_trans(keep);
    EXPECT_EQ(connections.level(), 0);
    EXPECT_EQ(stored("fi_plat").size(), before + (keep ? 1 : 0));
    EXPECT_EQ(desk_lines().size(), lines_before + (keep ? 1 : 0));
    session.close_all();
  }
}

// The cash document's exports: the history of a document by its id, which then stands current
// for the document XML.
TEST_F(CashHolderTest, TheCashDocumentsExportEntriesWriteTheirFiles) {
  const Text receipt = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  const std::optional<Row> stored_receipt = stored_header(receipt);
  ASSERT_TRUE(stored_receipt);
  std::unique_ptr<pokladna> cash = host.registry.create_as<pokladna>("pokladna", context);
  ASSERT_NE(cash, nullptr);
  EmptyCards vehicles;
  ExportInputs& exports = cash->writer.exports;
  exports.vehicles = &vehicles;
  cash->state.in._xml_path_history = (layout.root / "out" / "history").string() + "/";
  cash->state.in._xml_path = (layout.root / "out" / "xml").string() + "/";
  for (const Text& f : {cash->state.in._xml_path_history, cash->state.in._xml_path})
    io::make_folders(real_suite_path(context, f));
  // The host has the cash documents open, as for its own lists.
  open_as_host("fi_plat");
  open_as_host("fi_polo");
  ASSERT_TRUE(cash->export_xml_history(std::variant<Int, Text>((*stored_receipt)[fi_plat::id_doklad])))
      << cash->result().popischyby;
  EXPECT_TRUE(io::exists(real_suite_path(context, cash->state.in._xml_file_history)))
      << cash->state.in._xml_file_history;
  ASSERT_TRUE(cash->export_xml());
  EXPECT_TRUE(cash->state.in._xml_file.ends_with(receipt + ".xml")) << cash->state.in._xml_file;
  EXPECT_TRUE(io::exists(real_suite_path(context, cash->state.in._xml_file)));
}

}  // namespace
}  // namespace dilna::testing
