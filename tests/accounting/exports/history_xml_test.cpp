// The vehicle-history XML of an invoice (2.010) and of an internal document (2.008): privacy,
// flags, the vehicle card, unit prices from the item quantities, the embedded e-invoice, the
// id lookup and the failures reported with code 201.
#include <gtest/gtest.h>

#include "accounting/exports/xml/invoice_xml.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/cash.h"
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

// A host's node whose name is no XML name fails the history export with its code, and leaves no
// file.
TEST_F(HistoryXmlTest, AHostNodeWhoseNameIsNoXmlNameFailsWithItsCode) {
  stand_on(store_shared_invoice());
  exports._head_other = std::vector<HostNode>{{.nodeName = "V SPZ", .nodeValue = "1A2 3456"}};
  EXPECT_FALSE(export_xml_history(context, invoice, exports));
  EXPECT_EQ(invoice.common.result.kodchyby, 201);
  EXPECT_EQ(invoice.in._xml_file_history, "");
  EXPECT_FALSE(io::exists(real_suite_path(context, out_folder("historie") + "0421_28456712_FV2400017.xml")));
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
    bool from_writer;  // run as a writer runs its exports, which keep the stored document's values
  };
  const Case cases[] = {{false, false, out_folder("historie"), false},
                        {true, true, out_folder("historie"), false},
                        {true, false, "", false},
                        {false, false, out_folder("historie"), true}};
  for (const Case& c : cases) {
    exports.vehicles = c.module ? &vehicles : nullptr;
    vehicles.fails = c.card_fails;
    invoice.in._xml_path_history = c.folder;
    invoice.in._xml_file_history = "stale";
    invoice.common.result = DocumentResult{.noveID = 812, .noveCislo = Text("FV2400017")};
    if (c.from_writer) {
      StoredDocumentExports writer_exports(context, invoice.common.result, "pohledavka");
      writer_exports.run([&] { EXPECT_FALSE(export_xml_history(context, invoice, exports)); });
      writer_exports.report();
    } else {
      EXPECT_FALSE(export_xml_history(context, invoice, exports));
    }
    const DocumentResult& r = invoice.common.result;
    EXPECT_EQ(r.kodchyby, 201);
    EXPECT_TRUE(r.popischyby.starts_with("P: ")) << r.popischyby;
    EXPECT_NE(r.popischyby.find("\r\nL: "), std::string::npos);
    EXPECT_NE(r.popischyby.find("\r\nE: 1098 - "), std::string::npos);
    EXPECT_EQ(invoice.in._xml_file_history, "");
    EXPECT_EQ(r.noveID, c.from_writer ? 812 : -1);
    EXPECT_EQ(r.radekchyby, c.from_writer ? 0 : -1);
  }
  EXPECT_FALSE(io::exists(real_suite_path(context, out_folder("historie"))));
  EXPECT_NE(io::read_file((host.folder.path() / "chyby.log").string()).find("karta vozu chybí"), std::string::npos);
}

class InternalHistoryTest : public HistoryXmlTest {
 protected:
  InternalHistoryTest() {
    internal.common.folders = invoice.common.folders;
    internal.in._xml_path_history = out_folder("historie-interni");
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
  // The stored invoice as the internal-document writer would leave it in fresh cursors: its
  // header and rows copied, under the id 0 that the cursors keep, the storno text in storno_tex.
  void copy_into_cursors(Int id) {
    session.close("cfi_hlav");
    session.close("cfi_radky");
    headers = &session.create_cursor("cfi_hlav", cfi_hlav::table);
    rows = &session.create_cursor("cfi_radky", cfi_radky::table);
    const Row stored = *accounting(fi_hlav::table).first(fi_hlav::XID_FAK, id);
    Row h = headers->append(stored);
    headers->set(h, fi_hlav::id_fak, 0);
    headers->set(h, cfi_hlav::storno_tex, "Storno dokladu");
    for (const Row& row : accounting(fi_radky::table).find(fi_radky::XID_FAK, id)) {
      Row r = rows->append(row);
      rows->set(r, fi_radky::id_radek, row[fi_radky::id_radek]);
      rows->set(r, fi_radky::id_fak, 0);
    }
  }
  InternalState internal;
  Table* headers = nullptr;
  Table* rows = nullptr;
};

// The shared invoice written as an internal document of the same number: the header takes the
// stored invoice's id and the rows keep 0; the empty bank-less elements, Spec_Sym and Kurz_Vyst
// are absent; Cast_Sum is the two amounts; rows take their own quantity and unit price whatever
// the item array says, and the discount, code, stock card and issue slip from it.
TEST_F(InternalHistoryTest, TheSharedInvoiceAsAnInternalDocumentIsTheExpectedFile) {
  const Int id = store_shared_invoice();
  copy_into_cursors(id);
  internal.uct_objekt = 1;
  internal.in._id_vozu = 4711;
  internal.in._zak_text = "Výměna brzd";
  internal.in._kalkul_vz_old = "KV-88 ";
  internal.in._dat_prijat = Date::ymd(2024, 3, 12);
  internal._polozky.assign(3, {});
  internal._polozky[1].object = LineObject{.polozka_mnozstvi = Decimal(2)};  // not read by 2.008
  internal._polozky[1].kod_poloz = "PR-0112 ";
  internal._polozky[1].id_skl_pol = 815;
  internal._polozky[2].object = LineObject{.polozka_mnozstvi = Decimal(4)};
  internal._polozky[2].sleva = Decimal(10);
  internal._polozky[2].exter_dok = "VYD2400031";
  ASSERT_TRUE(export_xml_history(context, internal, exports)) << internal.common.result.popischyby;
  EXPECT_EQ(internal.in._xml_file_history, out_folder("historie-interni") + "0421_28456712_FV2400017.xml");
  const std::string written = read(internal.in._xml_file_history);
  EXPECT_EQ(written, expected("history2008.xml", written));
  // The header keeps the found id; a repeated export writes the same file, rows included.
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(read(internal.in._xml_file_history), written);
}

TEST_F(InternalHistoryTest, TheHeaderTakesTheStoredInvoicesIdAndTheRowsStay) {
  const Int stored = store_invoice({}, {});
  session.close("fi_hlav");
  internal.uct_objekt = 1;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(export_xml_history(context, internal, exports)) << internal.common.result.popischyby;
    EXPECT_EQ(internal.in._xml_file_history, out_folder("historie-interni") + "0421_28456712_FV2400017.xml");
    const io::xml::Node doc = parsed(internal.in._xml_file_history);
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

// The header's id comes from the stored document of its number and the kind the object names;
// the rows keep their own. Stored documents: invoice FV2400017 (VYF), a received invoice of the
// same number (DOF), cash document PP2400009 (POK).
TEST_F(InternalHistoryTest, TheLookupTakesTheIdOfTheStoredDocumentOfTheNamedKind) {
  const Int issued = store_invoice({}, {});
  store_invoice([](Table& t, Row& h) { t.set(h, fi_hlav::subsystem, "DOF"); }, {});
  Table& cash = accounting(fi_plat::table);
  Row p = cash.append();
  cash.set(p, fi_plat::id_doklad, 5120);
  cash.set(p, fi_plat::cis_doklad, "PP2400009");
  cash.set(p, fi_plat::subsystem, "POK");
  ASSERT_TRUE(cash.commit());
  struct Case {
    Int uct_objekt;
    Text number;
    Int own_id;
    Int header_id;
  };
  const Case cases[] = {
      {0, "FV2400017", 0, 0}, {1, " FV2400017 ", 0, issued}, {1, "FV24000", 0, 0},     {2, "PP2400009", 0, 5120},
      {2, "FV2400017", 0, 0}, {3, "FV2400017", 0, 0},        {1, "FV2400017", 77, 77},
  };
  for (const Case& c : cases) {
    Row h = *headers->all().begin();
    headers->set(h, fi_hlav::id_fak, c.own_id);
    headers->set(h, fi_hlav::cis_fak, c.number);
    internal.uct_objekt = c.uct_objekt;
    ASSERT_TRUE(export_xml_history(context, internal, exports));
    const io::xml::Node doc = parsed(internal.in._xml_file_history);
    EXPECT_EQ(doc.at("Hlavicka/Id_Fak")->text(), std::to_string(c.header_id)) << c.uct_objekt << " " << c.number;
    EXPECT_EQ(doc.at("Radky/Radek/Id_Fak")->text(), "0");
  }
  // A table that cannot be opened gives no id and no error.
  session.close("fi_hlav");
  internal.common.folders.OgCesta_data1 = out_folder("nikde");
  Row h = *headers->all().begin();
  headers->set(h, fi_hlav::id_fak, 0);
  internal.uct_objekt = 1;
  internal.common.result = {};
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(parsed(internal.in._xml_file_history).at("Hlavicka/Id_Fak")->text(), "0");
  EXPECT_EQ(internal.common.result.kodchyby, 0);
  EXPECT_FALSE(session.is_open("fi_hlav"));
  session.close("cfi_hlav");
  EXPECT_FALSE(export_xml_history(context, internal, exports));
  EXPECT_EQ(internal.common.result.kodchyby, 201);
}

// The folder, the result and the job-order values are the object's own inputs. A deleted row
// is neither written nor paired, whatever the session hides.
TEST_F(InternalHistoryTest, TheObjectsOwnInputsCountAndDeletedRowsStayOut) {
  internal.in._zak_text = "interní";
  session.set_hide_deleted(false);
  Row first = *rows->all().begin();
  rows->remove(first);
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(internal.in._xml_file_history, out_folder("historie-interni") + "0421_28456712_FV2400017.xml");
  const io::xml::Node doc = parsed(internal.in._xml_file_history);
  EXPECT_EQ(doc.at("Hlavicka/Zak_Text")->text(), "interní");
  const std::vector<const io::xml::Node*> radky = doc.child("Radky")->children_named("Radek");
  ASSERT_EQ(radky.size(), 1u);
  EXPECT_EQ(radky[0]->child("Druh_Radku")->text(), "D");
  EXPECT_EQ(radky[0]->child("Sleva")->text(), "10,00");  // the first item row
}

// The internal document writes `Popis_Vozu` only once the caller has given a description, also
// an empty one; the invoice writes it always.
TEST_F(InternalHistoryTest, TheVehicleDescriptionIsWrittenOnlyWhenTheCallerGaveOne) {
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  EXPECT_EQ(parsed(internal.in._xml_file_history).at("Hlavicka/Popis_Vozu"), nullptr);
  internal.in._popis_vozu = "";
  ASSERT_TRUE(export_xml_history(context, internal, exports));
  ASSERT_NE(parsed(internal.in._xml_file_history).at("Hlavicka/Popis_Vozu"), nullptr);
  EXPECT_EQ(parsed(internal.in._xml_file_history).at("Hlavicka/Popis_Vozu")->text(), "");
}

}  // namespace
}  // namespace dilna::testing
