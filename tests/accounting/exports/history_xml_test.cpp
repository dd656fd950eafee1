// The vehicle-history XML of an invoice (2.010) and of an internal document (2.008): privacy,
// flags, the vehicle card, unit prices from the item quantities, the embedded e-invoice, the
// id lookup and the failures reported with code 201.
#include <gtest/gtest.h>

#include "accounting/exports/xml/invoice_xml.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

class FakeVehicles final : public VehicleCards {
 public:
  std::vector<std::pair<Text, Value>> card(Int vehicle_id) override {
    asked = vehicle_id;
    if (fails) fail(error_number::general, "karta vozu chybí");
    return {{"V_SPZ", Text("2SC 4411")},
            {"V_KM", Value(Int{48210})},
            {"V_Z_HLEDAT", Text("x")},
            {"V_DAT_REG", Date::ymd(2017, 5, 2)},
            {"V_DAT_OLD", Date::ymd(1900, 1, 1)},
            {"V_KLIMA", true},
            {"V_TAZNE", false},
            {"V_POZN", Text("  ")},
            {"V_CENA", Decimal::from_text("3")}};
  }
  Int asked = 0;
  bool fails = false;
};

class HistoryXmlTest : public ExportTest {
 protected:
  HistoryXmlTest() {
    invoice.in._xml_path_history = out_folder("historie");
    invoice.in._id_vozu = 4711;
    invoice.in.iflags = 5;
    invoice.in._popis_vozu = "Škoda Octavia 2.0 TDI";
    exports.vehicles = &vehicles;
    exports._xml_path_history = out_folder("historie-interni");
  }
  // The invoice as the writer leaves it: the current row of fi_hlav.
  void stand_on(Int id) {
    Table& headers = accounting(fi_hlav::table);
    headers.set_order("XID_FAK");
    ASSERT_TRUE(headers.seek(id));
  }
  std::string expected(std::string_view name, const std::string& written) {
    if (std::getenv("DILNA_WRITE_EXPECTED")) io::write_file(expected_file(name), written);
    return io::read_file(expected_file(name));
  }
  FakeVehicles vehicles;
};

TEST_F(HistoryXmlTest, TheInvoiceHistoryOfTheSharedInvoiceIsTheExpectedFile) {
  const Int id = store_shared_invoice();
  invoice._polozky.resize(3);
  invoice._polozky[1].object = LineObject{.polozka_mnozstvi = Decimal::from_text("0.5")};
  invoice._polozky[2].object = LineObject{.polozka_mnozstvi = Decimal(4)};  // two pairs of pads: four pieces
  stand_on(id);
  ASSERT_TRUE(export_xml_history(context, invoice, exports));
  EXPECT_EQ(invoice.in._xml_file_history, out_folder("historie") + "0421_28456712_FV2400017.xml");
  const std::string written = read(invoice.in._xml_file_history);
  EXPECT_EQ(written, expected("history2010.xml", written));
  EXPECT_EQ(vehicles.asked, 4711);
  const io::xml::Node doc = read_xml(written);
  const io::xml::Node& h = *doc.child("Hlavicka");
  // Rule P1: filled name and address lines are written empty; the empty second street is absent.
  EXPECT_EQ(h.child("Naz_Organ1")->text(), "");
  EXPECT_EQ(h.child("Misto")->text(), "");
  EXPECT_EQ(h.child("Ulice2"), nullptr);
  EXPECT_EQ(h.child("Ico_Organ")->text(), "27081753");
  EXPECT_EQ(h.child("Spec_Sym")->text(), "");
  EXPECT_EQ(h.child("Iflags")->text(), "5");
  EXPECT_NE(h.child("Iflags0"), nullptr);
  EXPECT_EQ(h.child("Iflags1"), nullptr);
  EXPECT_EQ(h.child("Iflags2")->text(), "1");
  EXPECT_EQ(h.at("Vozidlo/V_KM")->text(), "48210,00");
  EXPECT_EQ(h.at("Vozidlo/V_CENA")->text(), "3,00");
  EXPECT_EQ(h.at("Vozidlo/V_KLIMA")->text(), "T");
  EXPECT_EQ(h.at("Vozidlo/V_DAT_REG")->text(), "02.05.2017");
  for (const char* absent : {"V_Z_HLEDAT", "V_DAT_OLD", "V_TAZNE", "V_POZN"})
    EXPECT_EQ(h.at(std::string("Vozidlo/") + absent), nullptr) << absent;
  EXPECT_EQ(h.child("Narod_Spec")->text(), "1");
  const std::vector<const io::xml::Node*> rows = doc.child("Radky")->children_named("Radek");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1]->child("Mnozstvi")->text(), "0,5000");
  EXPECT_EQ(rows[1]->child("Cena_Jed")->text(), "1190,0000");
  EXPECT_EQ(rows[2]->child("Mnozstvi")->text(), "4,0000");
  EXPECT_EQ(rows[2]->child("Cena_Jed")->text(), "425,0000");  // 1700 for four pieces
  EXPECT_EQ(rows[0]->child("Cast_B_D"), nullptr);             // a text row has no amounts
  EXPECT_EQ(rows[0]->child("Cena_Jed"), nullptr);
}

TEST_F(HistoryXmlTest, TheSiteWordOrTheObjectUnlocksTheCustomersAddress) {
  const Int id = store_shared_invoice();
  stand_on(id);
  host.tc.oFirma.contacts = {{.zk_prijmeni = "Horák", .zk_jmeno1 = "Pavel"}};
  host.tc.cHoxa_ini_sit = "[SIT]\nHISTORYFULLADDRESS=1\n";
  ASSERT_TRUE(export_xml_history(context, invoice, exports));
  EXPECT_EQ(parsed(invoice.in._xml_file_history).at("Hlavicka/Naz_Organ1")->text(), "Stavby Polák a syn s.r.o.");
  // The site word does not unlock the company's contact person (rule P2).
  EXPECT_EQ(parsed(invoice.in._xml_file_history).at("Hlavicka/Dodavatel/Prijmeni")->text(), "");
  host.tc.cHoxa_ini_sit.clear();
  invoice.in._gdpr_povolit = true;
  ASSERT_TRUE(export_xml_history(context, invoice, exports));
  EXPECT_EQ(parsed(invoice.in._xml_file_history).at("Hlavicka/Misto")->text(), "Kolín");
  EXPECT_EQ(parsed(invoice.in._xml_file_history).at("Hlavicka/Dodavatel/Prijmeni")->text(), "Horák");
  EXPECT_EQ(parsed(invoice.in._xml_file_history).at("Hlavicka/Dodavatel/Jmeno1")->text(), "Pavel");
}

TEST_F(HistoryXmlTest, TheEmbeddedInvoiceEndsTheLastRow) {
  const Int id = store_shared_invoice();
  stand_on(id);
  exports._xml_with_isdoc = true;
  ASSERT_TRUE(export_xml_history(context, invoice, exports));
  const io::xml::Node doc = parsed(invoice.in._xml_file_history);
  const std::vector<const io::xml::Node*> rows = doc.child("Radky")->children_named("Radek");
  EXPECT_NE(rows.back()->own_text().find("<Invoice xmlns=\"http://isdoc.cz/namespace/invoice\""), std::string::npos);
  EXPECT_EQ(rows.front()->own_text(), "");
  EXPECT_TRUE(io::list_folder(real_suite_path(context, host.tc.cfn_dblsystemroot + "DocArch")).empty());
}

TEST_F(HistoryXmlTest, FailuresAreCaughtAndReportedWithCode201) {
  const Int id = store_shared_invoice();
  stand_on(id);
  struct Case {
    bool module;
    bool card_fails;
    Text folder;
    HistoryCall call;
  };
  const Case cases[] = {{false, false, out_folder("historie"), HistoryCall::direct},
                        {true, true, out_folder("historie"), HistoryCall::direct},
                        {true, false, "", HistoryCall::direct},
                        {false, false, out_folder("historie"), HistoryCall::from_writer}};
  for (const Case& c : cases) {
    exports.vehicles = c.module ? &vehicles : nullptr;
    vehicles.fails = c.card_fails;
    invoice.in._xml_path_history = c.folder;
    invoice.in._xml_file_history = "stale";
    invoice.common.result = DocumentResult{.noveID = 812, .noveCislo = Text("FV2400017")};
    EXPECT_FALSE(export_xml_history(context, invoice, exports, c.call));
    const DocumentResult& r = invoice.common.result;
    EXPECT_EQ(r.kodchyby, 201);
    EXPECT_TRUE(r.popischyby.starts_with("P: ")) << r.popischyby;
    EXPECT_NE(r.popischyby.find("\r\nL: "), std::string::npos);
    EXPECT_NE(r.popischyby.find("\r\nE: 1098 - "), std::string::npos);
    EXPECT_EQ(invoice.in._xml_file_history, "");
    EXPECT_EQ(r.noveID, c.call == HistoryCall::direct ? -1 : 812);
    EXPECT_EQ(r.radekchyby, c.call == HistoryCall::direct ? -1 : 0);
  }
  EXPECT_FALSE(io::exists(real_suite_path(context, out_folder("historie"))));
  EXPECT_NE(io::read_file((host.folder.path() / "chyby.log").string()).find("karta vozu chybí"), std::string::npos);
}

class InternalHistoryTest : public HistoryXmlTest {
 protected:
  InternalHistoryTest() {
    internal.common.folders = invoice.common.folders;
    internal.in.iflags = 5;
    headers = &session.create_cursor("cfi_hlav", cfi_hlav::table);
    rows = &session.create_cursor("cfi_radky", cfi_radky::table);
    Row h = headers->append();
    headers->set(h, fi_hlav::id_fak, 0);
    headers->set(h, fi_hlav::subsystem, "VYF");
    headers->set(h, fi_hlav::cis_fak, "FV2400017");
    headers->set(h, fi_hlav::cast_cel, Decimal(121));
    headers->set(h, fi_hlav::cast_dane, Decimal(21));
    headers->set(h, cfi_hlav::storno_tex, "storno");
    for (const char* kind : {"P", "N", "D"}) {
      Row r = rows->append();
      rows->set(r, fi_radky::subsystem, "VYF");
      rows->set(r, fi_radky::druh_radku, kind);
      rows->set(r, fi_radky::mnozstvi, Decimal(2));
      rows->set(r, fi_radky::cast_b_d, Decimal(300));
    }
    internal._polozky.resize(1);
    internal._polozky[0].sleva = Decimal(10);
    internal._polozky[0].object = LineObject{.polozka_mnozstvi = Decimal(6)};
  }
  InternalState internal;
  Table* headers = nullptr;
  Table* rows = nullptr;
};

TEST_F(InternalHistoryTest, TheHeaderTakesTheStoredInvoicesIdAndTheRowsStay) {
  const Int stored = store_invoice({}, {});
  session.close("fi_hlav");
  internal.uct_objekt = 1;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(export_xml_history(context, internal, exports)) << internal.common.result.popischyby;
    EXPECT_EQ(exports._xml_file_history, out_folder("historie-interni") + "0421_28456712_FV2400017.xml");
    const io::xml::Node doc = parsed(exports._xml_file_history);
    EXPECT_EQ(doc.attribute("Version"), "2.008");
    EXPECT_EQ(doc.at("Hlavicka/Id_Fak")->text(), std::to_string(stored));
    EXPECT_EQ(doc.at("Hlavicka/Cast_Sum")->text(), "142,00");
    EXPECT_EQ(doc.at("Hlavicka/Storno_Text")->text(), "storno");
    for (const char* absent : {"Spec_Sym", "Kurz_Vyst", "Konst_Sym", "Banka", "Mena"})
      EXPECT_EQ(doc.at(std::string("Hlavicka/") + absent), nullptr) << absent;
    const std::vector<const io::xml::Node*> radky = doc.child("Radky")->children_named("Radek");
    ASSERT_EQ(radky.size(), 2u);  // the cost row is left out, also on the second run
    EXPECT_EQ(radky[0]->child("Id_Fak")->text(), "0");
    EXPECT_EQ(radky[0]->child("Mnozstvi")->text(), "2,0000");
    EXPECT_EQ(radky[0]->child("Cena_Jed"), nullptr);
    EXPECT_EQ(radky[0]->child("Sleva")->text(), "10,00");
  }
  EXPECT_TRUE(session.is_open("fi_hlav"));
}

TEST_F(InternalHistoryTest, WithoutALookupOrItsCursorsTheIdIsZeroOrTheExportFails) {
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(parsed(exports._xml_file_history).at("Hlavicka/Id_Fak")->text(), "0");
  internal.uct_objekt = 2;  // no cash document of that number
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(parsed(exports._xml_file_history).at("Hlavicka/Id_Fak")->text(), "0");
  session.close("cfi_hlav");
  EXPECT_FALSE(export_xml_history(context, internal, exports));
  EXPECT_EQ(internal.common.result.kodchyby, 201);
}

// The internal document writes `Popis_Vozu` only once the caller has given a description, also
// an empty one; the invoice writes it always.
TEST_F(InternalHistoryTest, TheVehicleDescriptionIsWrittenOnlyWhenTheCallerGaveOne) {
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(parsed(exports._xml_file_history).at("Hlavicka/Popis_Vozu"), nullptr);
  internal.in._popis_vozu = "";
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  ASSERT_NE(parsed(exports._xml_file_history).at("Hlavicka/Popis_Vozu"), nullptr);
  EXPECT_EQ(parsed(exports._xml_file_history).at("Hlavicka/Popis_Vozu")->text(), "");
}

}  // namespace
}  // namespace dilna::testing
