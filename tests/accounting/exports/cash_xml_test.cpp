// The cash document's XML 1.001 and its history 2.007.
#include <gtest/gtest.h>

#include "accounting/documents/pokladna.h"
#include "accounting/exports/xml/cash_xml.h"
#include "base/codepage.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/cash.h"

namespace dilna::testing {
namespace {

// Stores cash documents through the accounting aliases, runs the document and history exports on
// them and compares the files written, as parsed XML or byte for byte. The fixture holds the state
// an export reads besides the tables: folders, texts, the item array and the vehicle card. An
// export reports back through the same state, in its file names and result codes. Exports called
// without an id work on the current header row, so store_cash() ends by seeking the document it
// stored, and a test that stores two has the second one current.
class CashXmlTest : public ExportTest {
 protected:
  CashXmlTest() {
    cash.in._xml_path = out_folder("pokladna");
    cash.in._xml_path_history = out_folder("historie");
    // The exporter keeps a pointer to the fixture's own member; a test that needs the module
    // missing sets it to null.
    exports.vehicles = &vehicles;
    cash.in._zak_text = "Výměna oleje";
    // One entry only: the item row takes its code and stock id from it, while the rounding rows
    // get neither.
    cash._polozky.resize(1);
    cash._polozky[0].kod_poloz = "OLEJ-5W30";
    cash._polozky[0].id_skl_pol = 3301;
    cash.in._zakazka = "Z000200";
  }
  // The rows are written as brace lists, so the order of the fields matters. Unit and job order
  // come last with defaults, because most rows leave them out.
  struct CashRow {
    Int number;
    Text kind;
    Decimal quantity, price, base, vat;
    Text unit = "";
    Text job_order = "";
  };
  // Stores one header and its lines, commits both tables and leaves the header current. `dan_udaj`
  // is the flag the tests vary: with "D" the exports write Dat_Zd_Pl, with "N" the document leaves
  // it out. The EXPECT macros are used because the fatal ASSERT ones need a function that returns
  // void.
  Int store_cash(Int id, const Text& dan_udaj, const std::vector<CashRow>& rows) {
    Table& headers = accounting(fi_plat::table);
    Table& lines = accounting(fi_polo::table);
    Row h = headers.append();
    headers.set(h, fi_plat::id_doklad, id);
    headers.set(h, fi_plat::cid_doklad, "POK-" + std::to_string(id));
    headers.set(h, fi_plat::subsystem, "POK");
    // The id is appended to a fixed prefix, so 41 gives PP24000041, the number that the file names
    // and Cis_Fak are checked against.
    headers.set(h, fi_plat::cis_doklad, "PP240000" + std::to_string(id));
    headers.set(h, fi_plat::druh_platby, "P");
    headers.set(h, fi_plat::typ_dok, "F");
    headers.set(h, fi_plat::dan_udaj, dan_udaj);
    headers.set(h, fi_plat::datum, Date::ymd(2024, 3, 15));
    headers.set(h, fi_plat::dat_ucto, Date::ymd(2024, 3, 15));
    headers.set(h, fi_plat::ucel, "Olej");
    headers.set(h, fi_plat::naz_1, "Ing. Jana Dvořáková");
    // Base and tax are stored apart; the expected Cast_Sum of 142,00 is their sum, 121 + 21.
    headers.set(h, fi_plat::cast_cel, Decimal(121));
    headers.set(h, fi_plat::cast_dane, Decimal(21));
    for (const CashRow& r : rows) {
      Row row = lines.append();
      lines.set(row, fi_polo::id_fak, id);
      lines.set(row, fi_polo::subsystem, "POK");
      lines.set(row, fi_polo::cis_dok, h[fi_plat::cis_doklad]);
      lines.set(row, fi_polo::cis_radku, r.number);
      lines.set(row, fi_polo::druh_radku, r.kind);
      lines.set(row, fi_polo::pol_text, "Motorový olej");
      lines.set(row, fi_polo::mnozstvi, r.quantity);
      lines.set(row, fi_polo::cena_jed, r.price);
      lines.set(row, fi_polo::cast_b_d, r.base);
      lines.set(row, fi_polo::cast_dph, r.vat);
      lines.set(row, fi_polo::tj, r.unit);
      lines.set(row, fi_polo::zakazka, r.job_order);
    }
    EXPECT_TRUE(headers.commit());
    EXPECT_TRUE(lines.commit());
    // The seek needs an order, and it makes this header the current row for exports that are given
    // no id.
    headers.set_order("ID_DOKLAD");
    EXPECT_TRUE(headers.seek(id));
    return id;
  }
  // One item and three special rows: 999998 is the cost row, which no export may write, and 999999
  // and 999997 are rounding rows with only tax or only a base. The item's quantity is zero on
  // purpose, to reach the handling of a missing quantity.
  std::vector<CashRow> sale() const {
    return {{1, "P", Decimal(0), Decimal(0), Decimal(250), Decimal::from_text("52.50")},
            {999998, "N", Decimal(1), Decimal(180), Decimal(180), Decimal(0)},
            {999999, "D", Decimal(0), Decimal(0), Decimal(0), Decimal::from_text("0.30"), "Kč"},
            {999997, "Z", Decimal(0), Decimal(0), Decimal::from_text("0.20"), Decimal(0)}};
  }
  CashState cash;
  NoVehicleCard vehicles;
};

TEST_F(CashXmlTest, Version1001NamesTheCashValuesLikeAnInvoice) {
  store_cash(41, "N", sale());
  ASSERT_TRUE(export_xml(context, cash, exports));
  EXPECT_EQ(cash.in._xml_file, out_folder("pokladna") + "0421_28456712_PP24000041.xml");
  const io::xml::Node doc = parsed(cash.in._xml_file);
  EXPECT_EQ(doc.attribute("Version"), "1.001");
  const io::xml::Node& d = *doc.child("Doklad");
  EXPECT_EQ(d.child("Cast_Sum")->text(), "142,00");
  EXPECT_EQ(d.child("Zp_Platby")->text(), "H");
  // The document was stored with "N", so the element is absent, not empty.
  EXPECT_EQ(d.child("Dat_Zd_Pl"), nullptr);
  EXPECT_EQ(d.child("Dat_Splat")->text(), "15.03.2024");
  // Purpose and note are joined with a blank, which stays at the end when the note is empty.
  EXPECT_EQ(d.child("Poznamka")->text(), "Olej ");
  EXPECT_EQ(d.child("Naz_Organ1")->text(), "Ing. Jana Dvořáková");
  EXPECT_EQ(d.child("Zak_Text")->text(), "Výměna oleje");
  const std::vector<const io::xml::Node*> rows = d.children_named("Radek");
  ASSERT_EQ(rows.size(), 3u);  // the cost row of the sold item is left out
  // A zero quantity is written as a plain 1 and an empty unit as x, whereas a stored quantity of 2
  // appears as 2,0000.
  EXPECT_EQ(rows[0]->child("Mnozstvi")->text(), "1");
  EXPECT_EQ(rows[0]->child("Tj")->text(), "x");
  // Base plus tax: 250 + 52.50 = 302.50, written with four places and a comma.
  EXPECT_EQ(rows[0]->child("Cast_Kc")->text(), "302,5000");
  EXPECT_EQ(rows[0]->child("Kod_Poloz")->text(), "OLEJ-5W30");
  EXPECT_EQ(rows[0]->child("Id_Skl_Pol")->text(), "3301");
  EXPECT_EQ(rows[0]->child("Cena_Jed"), nullptr);
  EXPECT_EQ(rows[1]->child("Cis_Radku")->text(), "999999");
  // A stored unit is kept even where the quantity is zero; only an empty one becomes x.
  EXPECT_EQ(rows[1]->child("Tj")->text(), "Kč");
  // This row has tax but a zero base, and the zero amount is left out.
  EXPECT_EQ(rows[1]->child("Cast_B_D"), nullptr);
  EXPECT_EQ(rows[2]->child("Cis_Radku")->text(), "999997");
  EXPECT_EQ(rows[2]->child("Kod_Poloz"), nullptr);
}

// A host node whose name is no XML name: the document XML's error reaches the host and it names
// no file, not even the one an earlier export of the object wrote; the history reports code 201.
TEST_F(CashXmlTest, AHostNodeWhoseNameIsNoXmlNameNamesNoFile) {
  store_cash(41, "D", sale());
  // The first export has to succeed and set a file name, or the later check that the name is empty
  // would prove nothing.
  ASSERT_TRUE(export_xml(context, cash, exports));
  ASSERT_FALSE(cash.in._xml_file.empty());
  // The blank inside the name is what makes it invalid in XML.
  exports._head_other = std::vector<HostNode>{{.nodeName = "Servis kod", .nodeValue = "A"}};
  EXPECT_THROW(export_xml(context, cash, exports), Error);
  EXPECT_EQ(cash.in._xml_file, "");
  // Set by hand to a stale name, so that the check below shows the failed history clearing it.
  cash.in._xml_file_history = "earlier.xml";
  EXPECT_FALSE(export_xml_history(context, cash, exports, std::nullopt));
  EXPECT_EQ(cash.common.result.kodchyby, 201);
  EXPECT_EQ(cash.in._xml_file_history, "");
}

TEST_F(CashXmlTest, TheHistoryFindsItsDocumentAndDerivesUnitPrices) {
  store_cash(41, "D", sale());
  // Stored second, so it is the current document when the history is asked for 41. Its quantity of
  // 2 and its own job order differ from those of 41, which tells the two files apart.
  store_cash(42, "D", {{1, "P", Decimal(2), Decimal(0), Decimal(300), Decimal(63), "ks", "Z000777"}});
  // By id, another than the current one.
  ASSERT_TRUE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Int{41})));
  EXPECT_EQ(accounting(fi_plat::table).current()[fi_plat::id_doklad], 41);  // the chosen one is current
  io::xml::Node doc = parsed(cash.in._xml_file_history);
  EXPECT_EQ(doc.attribute("Version"), "2.007");
  const io::xml::Node& h = *doc.child("Hlavicka");
  EXPECT_EQ(h.child("Cis_Fak")->text(), "PP24000041");
  EXPECT_EQ(h.child("Dat_Zd_Pl")->text(), "15.03.2024");
  // Blank in the history although the stored header has a name.
  EXPECT_EQ(h.child("Naz_Organ1")->text(), "");      // rule P1
  EXPECT_EQ(h.child("Zakazka")->text(), "Z000200");  // the first row has none: the object's
  EXPECT_NE(h.child("Dodavatel"), nullptr);
  std::vector<const io::xml::Node*> rows = doc.child("Radky")->children_named("Radek");
  ASSERT_EQ(rows.size(), 3u);
  // The quantity is zero, so the unit price is the whole base of 250 instead of a division by
  // zero.
  EXPECT_EQ(rows[0]->child("Cena_Jed")->text(), "250,0000");
  EXPECT_EQ(rows[2]->child("Cena_Jed")->text(), "0,2000");
  for (const char* absent : {"Druh_Fak", "Exter_Dok", "Sleva"}) EXPECT_EQ(rows[0]->child(absent), nullptr);

  // By its text id; a text of two characters exports the current document.
  ASSERT_TRUE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Text(" POK-42 "))));
  doc = parsed(cash.in._xml_file_history);
  // The first row has a job order of its own, which wins over the object's Z000200.
  EXPECT_EQ(doc.at("Hlavicka/Zakazka")->text(), "Z000777");
  // Derived from base and quantity: 300 / 2 = 150.
  EXPECT_EQ(doc.at("Radky/Radek/Cena_Jed")->text(), "150,0000");
  ASSERT_TRUE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Text("P1"))));
  // The export before this one left 42 current, so that is the document written.
  EXPECT_EQ(parsed(cash.in._xml_file_history).at("Hlavicka/Cis_Fak")->text(), "PP24000042");

  // No document has this id. The export returns false with code 2, clears the file name of the
  // export before it and leaves the header alias at its end.
  EXPECT_FALSE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Int{999})));
  EXPECT_EQ(cash.common.result.kodchyby, 2);
  EXPECT_EQ(cash.common.result.noveID, -1);
  EXPECT_EQ(cash.in._xml_file_history, "");
  EXPECT_TRUE(accounting(fi_plat::table).eof());
}

// A cash document exported through the host's object, held byte for byte against the file
// worked out from the layout: element order, the forms (comma decimals, the blank date, T/F),
// half-away rounding of a negative amount, the rows without the cost row, the item array's
// values and the host's node after Zak_Text.
TEST_F(CashXmlTest, TheHostsCashObjectWritesTheLayoutByteForByte) {
  // The item has a real quantity and unit here, while row 999999 has neither, so one file shows
  // both the stored values and the substitutes.
  store_cash(43, "D",
             {{1, "P", Decimal(2), Decimal(0), Decimal(250), Decimal::from_text("52.50"), "ks", "Z000200"},
              {999998, "N", Decimal(1), Decimal(180), Decimal(180), Decimal(0)},
              {999999, "D", Decimal(0), Decimal(0), Decimal(0), Decimal::from_text("0.30")}});
  Table& headers = accounting(fi_plat::table);
  // store_cash() has just sought this header, so the current row is document 43.
  Row h = headers.current();
  headers.set(h, fi_plat::id_organ, Int{1001});
  headers.set(h, fi_plat::ico, "27081753");
  headers.set(h, fi_plat::mena, "EUR");
  headers.set(h, fi_plat::kurz, Decimal::from_text("25.125"));
  headers.set(h, fi_plat::jednotka, Int{1});
  // Half a cent below zero shows the direction of rounding: away from zero gives -4,82, where
  // rounding up would give -4,81.
  headers.set(h, fi_plat::cast_kc_z, Decimal::from_text("-4.815"));
  headers.set(h, fi_plat::dph_proc, Decimal(21));
  // Blanks on both sides, to show that the note is trimmed before it is joined: the file has "Olej
  // za hotové".
  headers.set(h, fi_plat::poznamka, "  za hotové ");
  headers.set(h, fi_plat::zauctovano, true);
  ASSERT_TRUE(headers.commit());
  Table& lines = accounting(fi_polo::table);
  // Row ids are handed out when the rows are appended, so the expected text takes them from the
  // table.
  std::vector<Int> ids;
  for (Row row : lines.find(fi_polo::ID_FAK, Int{43}).all()) {
    if (row[fi_polo::cis_radku] == 1) lines.set(row, fi_polo::dph_proc, Decimal(21));
    // The cost row is skipped because it is not exported; the two ids left must come in the order
    // of the rows in the file.
    if (row[fi_polo::cis_radku] != 999998) ids.push_back(row[fi_polo::id_radek]);
  }
  ASSERT_TRUE(lines.commit());
  ASSERT_EQ(ids.size(), 2u);

  // The object made by the registry has a state of its own, so the folder and values that the
  // fixture put into `cash` are set again here.
  std::unique_ptr<pokladna> object = host.registry.create_as<pokladna>("pokladna", context);
  ASSERT_NE(object, nullptr);
  object->state.in._xml_path = out_folder("pokladna");
  object->state.in._zak_text = "Výměna oleje";
  object->state.in._stav_km = 48210;
  object->state.in._dat_prijat = Date::ymd(2024, 3, 12);
  object->state.in._zalohy_cel = Decimal(500);
  object->state.in._fleet_cislo = "FL-7";
  object->state.in._id_ws_partnera = 25;
  // The trailing blanks must not reach the file: both rows are expected to have Kalkul_Vz as M01.
  object->state.in._kalkul_vz_old = "M01  ";
  object->state._polozky = cash._polozky;
  // A node with text, an attribute and a child. It is expected between Zak_Text and
  // Id_Ws_Partnera, with its own text ahead of the child element.
  object->writer.exports._head_other =
      std::vector<HostNode>{{.nodeName = "Servis",
                             .nodeValue = "A",
                             .childNodes = std::vector<HostNode>{{.nodeName = "Kod", .nodeValue = "12"}},
                             .Attributes = std::vector<HostAttribute>{{.nodeName = "typ", .nodeValue = "x"}}}};
  // export_xml() on the object takes no id, so the document has to be the current row.
  headers.seek(Int{43});
  ASSERT_TRUE(object->export_xml());
  ASSERT_EQ(object->state.in._xml_file, out_folder("pokladna") + "0421_28456712_PP24000043.xml");

  // Header amounts have two places and row amounts four. A blank date keeps its dots, and the
  // rows' Dat_Ucto is blank because store_cash() sets dates on the header only. The text is cut in
  // two places to insert the row ids.
  const std::string expected = std::string("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n") +
                               "<Faktura Version=\"1.001\">\n"
                               "  <Doklad>\n"
                               "    <Id_Fak>43</Id_Fak>\n"
                               "    <Dat_Ucto>15.03.2024</Dat_Ucto>\n"
                               "    <Dat_Dane>  .  .    </Dat_Dane>\n"
                               "    <Subsystem>POK</Subsystem>\n"
                               "    <Cis_Fak>PP24000043</Cis_Fak>\n"
                               "    <Druh_Fak>P</Druh_Fak>\n"
                               "    <Typ_Fak>F</Typ_Fak>\n"
                               "    <Id_Organ>1001</Id_Organ>\n"
                               "    <Ico_Organ>27081753</Ico_Organ>\n"
                               "    <Naz_Organ1>Ing. Jana Dvořáková</Naz_Organ1>\n"
                               "    <Varib_Sym/>\n"
                               "    <Zp_Platby>H</Zp_Platby>\n"
                               "    <Dan_Udaj>D</Dan_Udaj>\n"
                               "    <Mena>EUR</Mena>\n"
                               "    <Kurz>25,1250</Kurz>\n"
                               "    <Jednotka>1</Jednotka>\n"
                               "    <Cast_Cel>121,00</Cast_Cel>\n"
                               "    <Cast_Dane>21,00</Cast_Dane>\n"
                               "    <Cast_Sum>142,00</Cast_Sum>\n"
                               "    <Cast_Kc_Z>-4,82</Cast_Kc_Z>\n"
                               "    <Dph_Proc>21,00</Dph_Proc>\n"
                               "    <Dat_Pr_Od>15.03.2024</Dat_Pr_Od>\n"
                               "    <Dat_Zd_Pl>15.03.2024</Dat_Zd_Pl>\n"
                               "    <Dat_Splat>15.03.2024</Dat_Splat>\n"
                               "    <Poznamka>Olej za hotové</Poznamka>\n"
                               "    <Zauctovano>T</Zauctovano>\n"
                               "    <Stornovano>F</Stornovano>\n"
                               "    <Stav_Km>48210</Stav_Km>\n"
                               "    <Dat_Prijat>12.03.2024</Dat_Prijat>\n"
                               "    <Zalohy_Cel>500,00</Zalohy_Cel>\n"
                               "    <CFS>FL-7</CFS>\n"
                               "    <Zak_Text>Výměna oleje</Zak_Text>\n"
                               "    <Servis typ=\"x\">A<Kod>12</Kod></Servis>\n"
                               "    <Id_Ws_Partnera>25</Id_Ws_Partnera>\n"
                               "    <Radek>\n"
                               "      <Id_Radek>" +
                               std::to_string(ids[0]) +
                               "</Id_Radek>\n"
                               "      <Id_Fak>43</Id_Fak>\n"
                               "      <Subsystem>POK</Subsystem>\n"
                               "      <Dat_Ucto>  .  .    </Dat_Ucto>\n"
                               "      <Cis_Fak>PP24000043</Cis_Fak>\n"
                               "      <Cis_Radku>1</Cis_Radku>\n"
                               "      <Druh_Radku>P</Druh_Radku>\n"
                               "      <Pol_Text>Motorový olej</Pol_Text>\n"
                               "      <Mnozstvi>2,0000</Mnozstvi>\n"
                               "      <Tj>ks</Tj>\n"
                               "      <Cast_B_D>250,0000</Cast_B_D>\n"
                               "      <Dph_Proc>21,0000</Dph_Proc>\n"
                               "      <Cast_Kc>302,5000</Cast_Kc>\n"
                               "      <Cast_Dph>52,5000</Cast_Dph>\n"
                               "      <Zakazka>Z000200</Zakazka>\n"
                               "      <Kalkul_Vz>M01</Kalkul_Vz>\n"
                               "      <Id_Skl_Pol>3301</Id_Skl_Pol>\n"
                               "      <Kod_Poloz>OLEJ-5W30</Kod_Poloz>\n"
                               "    </Radek>\n"
                               "    <Radek>\n"
                               "      <Id_Radek>" +
                               std::to_string(ids[1]) +
                               "</Id_Radek>\n"
                               "      <Id_Fak>43</Id_Fak>\n"
                               "      <Subsystem>POK</Subsystem>\n"
                               "      <Dat_Ucto>  .  .    </Dat_Ucto>\n"
                               "      <Cis_Fak>PP24000043</Cis_Fak>\n"
                               "      <Cis_Radku>999999</Cis_Radku>\n"
                               "      <Druh_Radku>D</Druh_Radku>\n"
                               "      <Pol_Text>Motorový olej</Pol_Text>\n"
                               "      <Mnozstvi>1</Mnozstvi>\n"
                               "      <Tj>x</Tj>\n"
                               "      <Cast_Kc>0,3000</Cast_Kc>\n"
                               "      <Cast_Dph>0,3000</Cast_Dph>\n"
                               "      <Kalkul_Vz>M01</Kalkul_Vz>\n"
                               "    </Radek>\n"
                               "  </Doklad>\n"
                               "</Faktura>\n";
  // The literal is converted to the encoding that the XML declaration names, so the accented
  // letters are compared as the bytes in the file.
  EXPECT_EQ(read(object->state.in._xml_file), codepage::to_cp1250(expected));
}

// The history leaves deleted rows out even where the session shows them.
TEST_F(CashXmlTest, TheHistoryLeavesDeletedRowsOutWhateverTheSessionShows) {
  store_cash(41, "D", sale());
  Table& lines = accounting(fi_polo::table);
  // remove() only sets the deleted mark, so the row is still in the table after the commit.
  for (Row row : lines.find(fi_polo::ID_FAK, Int{41}).all())
    if (row[fi_polo::cis_radku] == 999999) lines.remove(row);
  ASSERT_TRUE(lines.commit());
  // With hiding off the session's own reads would return the marked row, so its absence from the
  // file has to come from the export.
  session.set_hide_deleted(false);
  ASSERT_TRUE(export_xml_history(context, cash, exports, std::variant<Int, Text>(Int{41})));
  const io::xml::Node doc = parsed(cash.in._xml_file_history);
  const std::vector<const io::xml::Node*> rows = doc.child("Radky")->children_named("Radek");
  ASSERT_EQ(rows.size(), 2u);  // the item and the total rounding; the cost row is never exported
  EXPECT_EQ(rows[0]->child("Cis_Radku")->text(), "1");
  // Row 999999 is gone, so the row after it moves up to second place.
  EXPECT_EQ(rows[1]->child("Cis_Radku")->text(), "999997");
}

TEST_F(CashXmlTest, WithoutTheVehicleModuleTheHistoryFails) {
  store_cash(41, "D", sale());
  // The document is stored and current as in the other tests, so the missing vehicle card is the
  // only reason left for the failure.
  exports.vehicles = nullptr;
  EXPECT_FALSE(export_xml_history(context, cash, exports));
  EXPECT_EQ(cash.common.result.kodchyby, 201);
}

}  // namespace
}  // namespace dilna::testing
