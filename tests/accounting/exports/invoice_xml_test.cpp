// The invoice document XML, versions 2.002 and 1.006, from the shared invoice; the embedded
// e-invoice; the pairing exception; and the host's entry.
#include <gtest/gtest.h>

#include "accounting/exports/xml/invoice_xml.h"
#include "base/codepage.h"
#include "devhost/sample_company.h"
#include "export_fixture.h"
#include "host/support_module.h"
#include "io/files.h"
#include "schema/customer_cursors.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

class InvoiceXmlTest : public ExportTest {
 protected:
  InvoiceXmlTest() {
    invoice.in._xml_path = out_folder("xml");
    invoice.in._xml_path2 = out_folder("xml2");
    invoice.in._xml_logo = false;
    invoice.in._id_vozu = 4711;
    invoice.in._zak_prijal = "Eva Marková";
    invoice.in._kalkul_vz_old = "KV-88   ";
    invoice.in._id_ws_partnera = 25;
    invoice.in._stav_km = 48210;
    invoice.in._typ_vozu = "Škoda Octavia III";
    invoice.in._dat_prijat = Date::ymd(2024, 3, 12);
    exports._head_other =
        std::vector<HostNode>{{.nodeName = "Servis",
                               .nodeValue = "A",
                               .childNodes = std::vector<HostNode>{{.nodeName = "Kod", .nodeValue = "12"}},
                               .Attributes = std::vector<HostAttribute>{{.nodeName = "typ", .nodeValue = "x"}}},
                              {.nodeName = std::nullopt, .nodeValue = "skipped"}};
    // Items of the five exported rows (the cost row takes none): the labour position, the part
    // with its stock card, discount and issue slip.
    invoice._polozky.resize(3);
    invoice._polozky[1].kod_poloz = "PR-0112 ";
    invoice._polozky[1].id_skl_pol = 815;
    invoice._polozky[2].kod_poloz = "0986494053";
    invoice._polozky[2].sleva = Decimal(10);
    invoice._polozky[2].exter_dok = "VYD2400031";
  }
  Row header(Int id) { return *accounting(fi_hlav::table).first(fi_hlav::XID_FAK, id); }
  std::string expected(std::string_view name, const std::string& written) {
    if (std::getenv("DILNA_WRITE_EXPECTED")) io::write_file(expected_file(name), written);
    return io::read_file(expected_file(name));
  }
};

TEST_F(InvoiceXmlTest, Version2002OfTheSharedInvoiceIsTheExpectedFile) {
  const Int id = store_shared_invoice();
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  EXPECT_EQ(invoice.in._xml_file, out_folder("xml") + "0421_28456712_FV2400017.xml");
  const std::string written = read(invoice.in._xml_file);
  EXPECT_EQ(written, expected("invoice2002.xml", written));
  EXPECT_EQ(written.find('\xC3'), std::string::npos);  // windows-1250 throughout
  const io::xml::Node doc = read_xml(written);
  const io::xml::Node& doklad = *doc.child("Doklad");
  EXPECT_EQ(doklad.child("Cast_Sum")->text(), "2172,00");
  EXPECT_EQ(doklad.child("Dph_Proc")->text(), "21,00");
  EXPECT_EQ(doklad.child("Dat_Uhrady"), nullptr);
  EXPECT_EQ(doklad.child("Externi"), nullptr);
  EXPECT_EQ(doklad.child("Zak_Prijal")->text(), "Eva Marková");
  const std::vector<const io::xml::Node*> rows = doklad.children_named("Radek");
  ASSERT_EQ(rows.size(), 5u);  // the cost row is left out
  EXPECT_EQ(rows[1]->child("Mnozstvi")->text(), "0,5000");
  EXPECT_EQ(rows[1]->child("Kod_Poloz")->text(), "PR-0112");
  EXPECT_EQ(rows[1]->child("Id_Skl_Pol")->text(), "815");
  EXPECT_EQ(rows[1]->child("Kalkul_Vz")->text(), "KV-88");
  EXPECT_EQ(rows[2]->child("Sleva")->text(), "10,00");
  EXPECT_EQ(rows[2]->child("Exter_Dok")->text(), "VYD2400031");
  EXPECT_EQ(rows[3]->child("Parov_Sym")->text(), "ZF2400003");
  EXPECT_EQ(rows[3]->child("Kod_Poloz"), nullptr);  // no item line: the empty item number
  EXPECT_EQ(rows[0]->child("Dph_Proc")->text(), "0,0000");
}

TEST_F(InvoiceXmlTest, Version1006WritesEveryElementAndLogsTheFile) {
  const Int id = store_shared_invoice();
  const std::string log = real_suite_path(context, host.tc.cfn_dblsystemroot + "102\\files\\exp_xml2.inf");
  io::make_folders(real_suite_path(context, host.tc.cfn_dblsystemroot + "102\\files"));
  io::write_file(log, "");
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  const std::string written = read(out_folder("xml2") + "0421_28456712_FV2400017.xml");
  EXPECT_EQ(written, expected("invoice1006.xml", written));
  const io::xml::Node doklad = *read_xml(written).child("Doklad");
  EXPECT_EQ(doklad.child("Externi")->text(), "F");
  EXPECT_EQ(doklad.child("Dat_Uhrady")->text(), "  .  .    ");
  EXPECT_EQ(doklad.child("Uhrazeno")->text(), "0,00");
  EXPECT_NE(doklad.child("Email"), nullptr);
  EXPECT_NE(doklad.child("Fleet_Cislo"), nullptr);
  EXPECT_EQ(doklad.child("Dodavatel"), nullptr);
  EXPECT_EQ(invoice.in._xml_file, "");
  // 10:00:00 local time of the fixed clock, a tab and a blank before the number.
  EXPECT_EQ(io::read_file(log), "15.03.2024 10:00:00\t FV2400017\r\n15.03.2024 10:00:00\t FV2400017\r\n");
  // A preliminary date that the object does not hold leaves the element without content.
  EXPECT_EQ(doklad.child("Predbezny_Datum")->text(), "");
  invoice.in._zak_pred_dat = Date::ymd(2024, 3, 20);
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  EXPECT_EQ(parsed(out_folder("xml2") + "0421_28456712_FV2400017.xml").at("Doklad/Predbezny_Datum")->text(),
            "20.03.2024");
}

TEST_F(InvoiceXmlTest, TheSupplierIsTheCompanyCardWithItsLegalFormAndContactPerson) {
  const Int id = store_shared_invoice();
  host.tc.oFirma.f_pf = 101;
  host.tc.oFirma.contacts = {
      {.zk_titul1 = "Ing. ", .zk_prijmeni = "Horák", .zk_jmeno1 = "Pavel", .zk_jmeno2 = "Jan", .zk_titul2 = "MBA"},
      {.zk_prijmeni = "Druhý"}};
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  const io::xml::Node d = *parsed(invoice.in._xml_file).at("Doklad/Dodavatel");
  EXPECT_EQ(d.child("Pf")->text(), "101");
  EXPECT_EQ(d.child("Prijmeni")->text(), "Horák");
  EXPECT_EQ(d.child("Jmeno1")->text(), "Pavel");
  EXPECT_EQ(d.child("Jmeno2")->text(), "Jan");
  EXPECT_EQ(d.child("Titul1")->text(), "Ing.");
  EXPECT_EQ(d.child("Titul2")->text(), "MBA");
}

// The support module's customer cursors: the customer's own address and its main contact's.
class CursorSupport final : public SupportModule {
 public:
  std::unique_ptr<PartnerXmlExport> create_xml() override { return nullptr; }
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
  void _zakaznik_cursor(const CustomerCursorRequest& r, DataSession& session) override {
    request = r;
    customers.clear();
    for (const Row& row : session.table("sezaz1").all()) customers.push_back(row[sezaz1::id_organ]);
    if (fails) fail(error_number::general, "zákazník nenalezen");
    Table& list = session.create_cursor(r.cAlias_out, curseznam::table);
    Row listed = list.append();
    list.set(listed, curseznam::z_azef, own);
    Table& contacts = session.create_cursor(r.cAlias_out_kontakty, curkontakty::table);
    Row person = contacts.append();
    contacts.set(person, curkontakty::email, contact);
  }
  CustomerCursorRequest request;
  std::vector<Int> customers;
  Text own, contact;
  bool fails = false;
};

TEST_F(InvoiceXmlTest, Version1006LooksUpTheCustomersEmailWhenTheSettingsAskForIt) {
  const Int id = store_shared_invoice();
  CursorSupport support;
  struct Case {
    Text option;
    bool module, fails;
    Text own, contact, email;
  };
  const Case cases[] = {
      {"", true, false, "servis@polak.cz", "", ""},  // no lookup asked
      {"e-MAIL", true, false, " servis@polak.cz ", "jan@polak.cz", "servis@polak.cz"},
      {"posta-mail", true, false, "", " jan@polak.cz", "jan@polak.cz"},  // the main contact's
      {"mail", true, false, "", "", ""},                                 // neither has one
      {"mail", true, true, "servis@polak.cz", "", ""},                   // the module fails
      {"mail", false, false, "servis@polak.cz", "", ""},                 // no module
  };
  for (const Case& c : cases) {
    context.modules.support = c.module ? &support : nullptr;
    support.fails = c.fails;
    support.own = c.own;
    support.contact = c.contact;
    support.customers.clear();
    invoice.in._xml_mail = c.option;
    ASSERT_TRUE(export_xml2(context, invoice, exports, header(id))) << c.option;
    const io::xml::Node doklad = *parsed(out_folder("xml2") + "0421_28456712_FV2400017.xml").child("Doklad");
    ASSERT_NE(doklad.child("Email"), nullptr);
    EXPECT_EQ(doklad.child("Email")->text(), c.email) << c.option << " " << c.own;
    EXPECT_FALSE(session.is_open("sezaz1"));
    EXPECT_EQ(session.selected_alias(), "fi_hlav");
    // The module got the invoice's one customer, or was not asked at all.
    const bool asked = c.module && !c.option.empty();
    EXPECT_EQ(support.customers, asked ? std::vector<Int>{devhost::sample_customer::company} : std::vector<Int>{});
  }
  EXPECT_EQ(support.request.cKey, "z_id");
  EXPECT_EQ(support.request.eValue, "sezaz1.id_organ");
  EXPECT_EQ(support.request.iKontakty, 1);
  EXPECT_EQ(support.request.cAlias_out, "curSeznam");
  EXPECT_EQ(support.request.cAlias_out_kontakty, "curKontakty");
  // An earlier lookup's cursors never answer for one that failed.
  support.own = "stary@polak.cz";
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  support.fails = true;
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  EXPECT_EQ(parsed(out_folder("xml2") + "0421_28456712_FV2400017.xml").at("Doklad/Email")->text(), "");
  context.modules.support = nullptr;
}

TEST_F(InvoiceXmlTest, AHeaderWithoutTheSpecialRateColumnsWritesThemAsZeroOnlyIn1006) {
  store_shared_invoice();
  // A row of no table stands for older data: it has none of the header's columns.
  const Row older;
  ASSERT_FALSE(older.has(fi_hlav::dph_zvl_z));
  ASSERT_TRUE(export_xml2(context, invoice, exports, older));
  const io::xml::Node v1006 = *read_xml(read(out_folder("xml2") + "0421_28456712_.xml")).child("Doklad");
  ASSERT_NE(v1006.child("Dph_Zvl_Z"), nullptr);
  EXPECT_EQ(v1006.child("Dph_Zvl_Z")->text(), "0,00");
  ASSERT_NE(v1006.child("Dph_Zvl_D"), nullptr);
  EXPECT_EQ(v1006.child("Dph_Zvl_D")->text(), "0,00");
  ASSERT_TRUE(export_xml(context, invoice, exports, older));
  const io::xml::Node v2002 = *read_xml(read(out_folder("xml") + "0421_28456712_.xml")).child("Doklad");
  EXPECT_EQ(v2002.child("Dph_Zvl_Z"), nullptr);
  EXPECT_EQ(v2002.child("Dph_Zvl_D"), nullptr);
}

// The window of the document XML: its states in order, a second's pause after each but the
// file's; 2.002 makes its folder first, 1.006 finds its folder there.
TEST_F(InvoiceXmlTest, TheProgressWindowShowsEachStateAndPausesThroughTheClock) {
  const Int id = store_shared_invoice();
  invoice.in._xml_logo = true;
  invoice.in._xml_path2 = invoice.in._xml_path;
  using States = std::vector<std::pair<Text, Text>>;
  const Text path = out_folder("xml") + "0421_28456712_FV2400017.xml";
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  // The window is the document XML's own form, with its fixed captions, hidden when the export ended.
  ASSERT_TRUE(exports.xml_window);
  EXPECT_EQ(exports.xml_window->title, "Export faktury ve formátu e-faktura Tavrel");
  EXPECT_EQ(exports.xml_window->captions, (std::vector<Text>{"e-faktura", "Průběh:", "export", "XML"}));
  EXPECT_EQ(exports.xml_window->picture_tooltip, host.texts.PS("102865"));
  EXPECT_FALSE(exports.xml_window->visible);
  EXPECT_EQ(exports.xml_window->shown_states, (States{{"Export faktury [export_xml]", "... připravuji data"},
                                                      {"Vytváří cílový adresář", out_folder("xml")},
                                                      {"Generuji exportní soubor", path},
                                                      {"Export faktury byl úspěšně ukončen", path}}));
  EXPECT_EQ(host.clock.slept(), std::chrono::seconds(3));
  ASSERT_TRUE(export_xml2(context, invoice, exports, header(id)));
  EXPECT_EQ(exports.xml_window->shown_states, (States{{"Export faktury [export_xml2]", "... připravuji data"},
                                                      {"Generuji exportní soubor", path},
                                                      {"Export faktury byl úspěšně ukončen", path}}));
  EXPECT_EQ(host.clock.slept(), std::chrono::seconds(5));
  // Without the switch the export runs without the window and without pauses.
  invoice.in._xml_logo = false;
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  EXPECT_FALSE(exports.xml_window);
  EXPECT_EQ(host.clock.slept(), std::chrono::seconds(5));
}

TEST_F(InvoiceXmlTest, AnEmptyFolderWritesNothing) {
  const Int id = store_shared_invoice();
  invoice.in._xml_path = "";
  invoice.in._xml_file = "stale";
  invoice.in._xml_path2 = "\\";  // the settings file's empty first line
  EXPECT_TRUE(export_xml(context, invoice, exports, header(id)));
  EXPECT_TRUE(export_xml2(context, invoice, exports, header(id)));
  EXPECT_EQ(invoice.in._xml_file, "");
  EXPECT_FALSE(io::exists((layout.root / "out").string()));
}

TEST_F(InvoiceXmlTest, TheEmbeddedInvoiceTravelsAsItsOwnUtf8Bytes) {
  const Int id = store_shared_invoice();
  exports._xml_with_isdoc = true;
  exports._isdoc_path = out_folder("isdoc");
  exports._isdoc_file = "earlier.isdoc";
  exports._prilohyidsocx = std::vector<AttachmentRow>{{.path = (layout.root / "x.pdf").string(), .name = "x"}};
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  const std::string written = read(invoice.in._xml_file);
  const std::size_t cdata = written.find("<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice xmlns=");
  ASSERT_NE(cdata, std::string::npos);
  EXPECT_LT(cdata, written.rfind("</Radek>"));
  EXPECT_GT(cdata, written.rfind("<Radek>"));
  // The supplier's name in UTF-8 inside the CDATA, in windows-1250 outside it.
  EXPECT_NE(written.find("Autoservis Hor\xC3\xA1k s.r.o. </Name>", cdata), std::string::npos);
  EXPECT_NE(written.find(codepage::to_cp1250("<Firma1>Autoservis Horák s.r.o.</Firma1>")), std::string::npos);
  // Characters that windows-1250 lacks or defines otherwise pass as their UTF-8 bytes, never "?".
  EXPECT_NE(written.find("<StreetName>Pr\xC5\xAFmyslov\xC3\xA1 1184</StreetName>", cdata), std::string::npos);

  EXPECT_EQ(written.find('\n', cdata), written.find("]]>", cdata) + 11);  // one line up to "]]></Radek>"
  EXPECT_TRUE(io::list_folder(real_suite_path(context, host.tc.cfn_dblsystemroot + "DocArch")).empty());
  EXPECT_EQ(exports._isdoc_path, out_folder("isdoc"));
  EXPECT_EQ(exports._isdoc_file, "earlier.isdoc");
  ASSERT_TRUE(exports._prilohyidsocx.has_value());
  EXPECT_EQ(guid_rows(id), 1u);
}

TEST_F(InvoiceXmlTest, TheEmbeddingRunsBeforeTheFileIsMadeAndLeavesNoTemporaryFile) {
  const Int id = store_shared_invoice();
  exports._xml_with_isdoc = true;
  io::make_folders((layout.root / "out").string());
  io::write_file((layout.root / "out" / "blocked").string(), "x");  // a file where the folder should be
  invoice.in._xml_path = out_folder("blocked");
  EXPECT_THROW(export_xml(context, invoice, exports, header(id)), Error);
  EXPECT_EQ(guid_rows(id), 1u);  // the e-invoice was made and read
  EXPECT_TRUE(io::list_folder(real_suite_path(context, host.tc.cfn_dblsystemroot + "DocArch")).empty());
}

TEST_F(InvoiceXmlTest, LettersTheCodePageLacksTravelAsUtf8BytesInTheEmbedding) {
  const Int id = store_invoice([](Table& t, Row& h) { t.set(h, fi_hlav::naz_organ1, "ŘÁĎ ňů"); },
                               {{.kind = "P", .number = 1, .text = "Díl"}});
  exports._xml_with_isdoc = true;
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  const std::string written = read(invoice.in._xml_file);
  const std::size_t cdata = written.find("<![CDATA[");
  ASSERT_NE(cdata, std::string::npos);
  // The bytes windows-1250 leaves undefined (98, 81, 88) stand between sections as references.
  EXPECT_NE(
      written.find("<Name>\xC5]]>&#152;<![CDATA[\xC3]]>&#129;<![CDATA[\xC4\x8E \xC5]]>&#136;<![CDATA[\xC5\xAF</Name>",
                   cdata),
      std::string::npos)
      << written;
  read_xml(written);  // well-formed in its declared encoding
  // Outside the section the same name is windows-1250.
  EXPECT_NE(written.find("<Naz_Organ1>" + codepage::to_cp1250("ŘÁĎ ňů") + "</Naz_Organ1>"), std::string::npos);
}

// A host's node whose name is no XML name is refused: the export's error reaches the host and no
// file is left that a reader would refuse.
TEST_F(InvoiceXmlTest, AHostNodeWhoseNameIsNoXmlNameWritesNoFile) {
  const Int id = store_shared_invoice();
  for (const char* name : {"Servis kod", "1abc", "a x=\"1\"/><Id_Fak>999</Id_Fak><b", "Servis:Kod"}) {
    exports._head_other = std::vector<HostNode>{{.nodeName = name, .nodeValue = "A"}};
    invoice.in._xml_file = "earlier.xml";
    EXPECT_THROW(export_xml(context, invoice, exports, header(id)), Error) << name;
    EXPECT_EQ(invoice.in._xml_file, "") << name;  // the earlier file is not this export's
    EXPECT_FALSE(io::exists(real_suite_path(context, out_folder("xml") + "0421_28456712_FV2400017.xml"))) << name;
  }
  exports._head_other = std::vector<HostNode>{
      {.nodeName = "Servis", .Attributes = std::vector<HostAttribute>{{.nodeName = "a b", .nodeValue = "x"}}}};
  EXPECT_THROW(export_xml(context, invoice, exports, header(id)), Error);
}

// The e-invoice goes into the last row's CDATA section even when a text written before it holds
// the very bytes that start it.
TEST_F(InvoiceXmlTest, TheEmbeddingStandsInItsOwnSectionWhateverTheTextsBeforeIt) {
  const Int id = store_invoice(
      [](Table& t, Row& h) { t.set(h, fi_hlav::poznamka, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice"); },
      {{.kind = "P", .number = 1, .text = "@@dilna-embedded-isdoc@@"}});
  exports._xml_with_isdoc = true;
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  const std::string written = read(invoice.in._xml_file);
  const io::xml::Node doc = read_xml(written);  // well-formed
  const io::xml::Node* last_row = doc.last_descendant("Radek");
  ASSERT_NE(last_row, nullptr);
  EXPECT_EQ(text::left(last_row->own_text(), 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_TRUE(io::xml::parse(last_row->own_text()).root);
  EXPECT_EQ(written.find("<![CDATA["), written.rfind("<![CDATA["));
}

// Joining the e-invoice into one line drops the line breaks between its elements, never those
// inside a text: a row text of two lines reads the same in the embedded copy.
TEST_F(InvoiceXmlTest, TheEmbeddingKeepsLineBreaksInsideTexts) {
  for (const char* stored : {"Výměna oleje\r\na filtru", "Výměna oleje\na filtru"}) {
    SCOPED_TRACE(stored);
    const Int id = store_invoice({}, {{.kind = "P", .number = 1, .text = stored}});
    exports._xml_with_isdoc = true;
    ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
    const io::xml::Node doc = read_xml(read(invoice.in._xml_file));
    // The section's bytes are the e-invoice's own UTF-8, read here as windows-1250.
    const io::xml::Parsed embedded = io::xml::parse(codepage::to_cp1250(doc.last_descendant("Radek")->own_text()));
    ASSERT_TRUE(embedded.root) << embedded.error;
    const io::xml::Node* line = embedded.root->last_descendant("InvoiceLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->child("Note")->text(), stored);
    EXPECT_EQ(line->at("Item/Description")->text(), stored);
  }
}

TEST_F(InvoiceXmlTest, AFailedEmbeddingLeavesTheFileWithoutCdata) {
  const Int id = store_shared_invoice();
  exports._xml_with_isdoc = true;
  guid_source_fails = true;
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  EXPECT_EQ(read(invoice.in._xml_file).find("CDATA"), std::string::npos);
  EXPECT_EQ(invoice.common.result.kodchyby, 99);
  // Without rows there is no last row to carry it, and the file goes without it.
  const Int empty = store_invoice({}, {});
  guid_source_fails = false;
  ASSERT_TRUE(export_xml(context, invoice, exports, header(empty)));
  EXPECT_EQ(read(invoice.in._xml_file).find("CDATA"), std::string::npos);
}

TEST_F(InvoiceXmlTest, ThePairingExceptionHidesPairingsOfTheRowsOwnJobOrder) {
  struct Case {
    Text works_id, job_order, symbol;
    bool kept;
  };
  const Case cases[] = {
      {"0421", "Z123", "Z123", false}, {"0421", "Z123", "Z1234", false}, {"0421", "Z123", "240", true},
      {"0421", "", "240", false},      {"", "Z123", "Z123", true},       {"9999", "Z123", "Z123", true},
  };
  for (const Case& c : cases) {
    exports.pairing_exception_works_id = c.works_id;
    const Int id =
        store_invoice({}, {{.kind = "P", .number = 1, .text = "Díl", .job_order = c.job_order, .pairing = c.symbol}});
    Table& rows = accounting(fi_radky::table);
    Row row = *rows.first(fi_radky::XID_FAK, id);
    rows.set(row, fi_radky::parov_dat, Date::ymd(2024, 3, 1));
    ASSERT_TRUE(rows.commit());
    ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
    const io::xml::Node radek = *parsed(invoice.in._xml_file).at("Doklad/Radek");
    EXPECT_EQ(radek.child("Parov_Sym") != nullptr, c.kept) << c.works_id << " " << c.job_order << " " << c.symbol;
    EXPECT_EQ(radek.child("Parov_Dat") != nullptr, c.kept);
  }
}

// The name loses "<", ">", "?", "!" and "*", and separators and control characters become "_";
// the folder is used as it stands. A second export replaces the first file.
TEST_F(InvoiceXmlTest, FileNamesLoseMarksAndSeparators) {
  struct Case {
    Text folder, number, name;
  };
  const Case cases[] = {{"xml", "FV*12?", "0421_28456712_FV12.xml"},
                        {"xml", "FV/24\\12", "0421_28456712_FV_24_12.xml"},
                        {"xml", "  FV<1>!", "0421_28456712_FV1.xml"},
                        {"xml", "FV\t24\x01", "0421_28456712_FV_24_.xml"},
                        {"xml!", "FV!7", "0421_28456712_FV7.xml"}};
  for (const Case& c : cases) {
    invoice.in._xml_path = out_folder(c.folder);
    const Int id = store_invoice([&](Table& t, Row& h) { t.set(h, fi_hlav::cis_fak, c.number); }, {});
    ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
    EXPECT_EQ(invoice.in._xml_file, out_folder(c.folder) + c.name);
    EXPECT_TRUE(io::exists(real_suite_path(context, invoice.in._xml_file)));
  }
  const Int id = store_invoice({}, {});
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  const Text first = invoice.in._xml_file;
  Table& headers = accounting(fi_hlav::table);
  Row h = header(id);
  headers.set(h, fi_hlav::poznamka, "Druhý export");
  ASSERT_TRUE(headers.commit());
  ASSERT_TRUE(export_xml(context, invoice, exports, header(id)));
  EXPECT_EQ(invoice.in._xml_file, first);
  EXPECT_EQ(parsed(first).at("Doklad/Poznamka")->text(), "Druhý export");
}

TEST_F(InvoiceXmlTest, TheHostsEntryFindsTheInvoiceByIdOrWholeNumber) {
  const Int first = store_invoice([](Table& t, Row& h) { t.set(h, fi_hlav::cis_fak, "1234"); }, {});
  const Int second = store_invoice([](Table& t, Row& h) { t.set(h, fi_hlav::cis_fak, "123"); }, {});
  session.close_all();
  EXPECT_TRUE(vytvor_xml(context, invoice, exports, std::nullopt, Text("123")));
  EXPECT_EQ(parsed(invoice.in._xml_file).at("Doklad/Id_Fak")->text(), std::to_string(second));
  EXPECT_EQ(session.table("fi_hlav").current()[fi_hlav::id_fak], second);
  EXPECT_TRUE(vytvor_xml(context, invoice, exports, first, Text("123")));
  EXPECT_EQ(parsed(invoice.in._xml_file).at("Doklad/Id_Fak")->text(), std::to_string(first));
  EXPECT_TRUE(session.is_open("fi_hlav"));
  // The invoice stays current for the object's later calls.
  EXPECT_EQ(session.table("fi_hlav").current()[fi_hlav::id_fak], first);

  struct Case {
    std::optional<Int> id;
    std::optional<Text> number;
    Text path;
    Int code;
    Text text;
  };
  const Case refusals[] = {
      {std::nullopt, std::nullopt, "x", 1, "Není vyplněno číslo faktury."},
      {first, std::nullopt, "", 1, "Není vyplněna cesta uložení XML."},
      {Int{0}, Text("12"), "x", 2, "Nepodařilo se najít fakturu."},
      {Int{999}, std::nullopt, "x", 2, "Nepodařilo se najít fakturu."},
  };
  for (const Case& c : refusals) {
    invoice.in._xml_path = c.path.empty() ? "" : out_folder("xml");
    EXPECT_FALSE(vytvor_xml(context, invoice, exports, c.id, c.number));
    EXPECT_EQ(invoice.common.result.kodchyby, c.code);
    EXPECT_EQ(invoice.common.result.popischyby, c.text);
  }
  // Without a folder the entry refuses before it opens a table.
  session.close_all();
  invoice.in._xml_path = "";
  EXPECT_FALSE(vytvor_xml(context, invoice, exports, first, std::nullopt));
  EXPECT_FALSE(session.is_open("fi_hlav"));
  EXPECT_FALSE(session.is_open("fi_radky"));
}

}  // namespace
}  // namespace dilna::testing
