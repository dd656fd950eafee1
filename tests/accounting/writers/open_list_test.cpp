// A list of invoice numbers tested for opening, each row getting its verdict, and nothing changed.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

// Builds invoices and journals around a closed month, lists their numbers in a cursor and has the
// writer test whether each could be opened. The verdicts are read back from the cursor's rows,
// while the object itself keeps the last refusal and the last invoice tested. The fixture first
// permits un-posting and closes February 2024, and the rows' expected verdicts depend on both.
// This list has no verdict columns, so the call has to add them.
constexpr FieldInfo number_only[] = {{"cis_fak", FieldKind::text, 20}};
// The same list with the verdict columns already present, so that values left from before can be
// followed through a call.
constexpr FieldInfo with_verdicts[] = {{"cis_fak", FieldKind::text, 20},
                                       {"stav", FieldKind::logical},
                                       {"stav_kod", FieldKind::integer, 4},
                                       {"stav_txt", FieldKind::text, 120}};

// The helpers open a table, change it and close it again; only the cursor made by list stays open
// for the call under test.
class OpenListTest : public InvoiceTest {
 protected:
  OpenListTest() {
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    std::string value = row[uc_nast::ob_dorov_tx];
    // The flag is the 11th character. A shorter stored text is filled up with blanks first, as
    // writing index 10 would otherwise run past its end.
    if (value.size() < 11) value.resize(11, ' ');
    value[10] = 'A';  // posted invoices may be un-posted for a change
    settings.set(row, uc_nast::ob_dorov_tx, value);
    session.close("uc_nast");
    Table& states = open_as_host("stav_sys", Buffering::none);
    Row vyf = states.append();
    states.set(vyf, stav_sys::subsystem, "VYF");
    // Closes everything up to and including February, so January and February dates are refused
    // and March ones are open.
    states.set(vyf, stav_sys::uzav_mesic, Date::ymd(2024, 2, 1));
    session.close("stav_sys");
  }

  // Returns the id that the new row received, read before the table is closed. In paid, "N" is
  // unpaid and "U" is paid.
  Int invoice(const char* number, const char* paid, bool posted, Date month, const char* subsystem = "VYF") {
    Table& headers = open_as_host("fi_hlav", Buffering::none);
    Row h = headers.append();
    headers.set(h, fi_hlav::subsystem, subsystem);
    headers.set(h, fi_hlav::cis_fak, number);
    headers.set(h, fi_hlav::sparovano, paid);
    headers.set(h, fi_hlav::zauctovano, posted);
    headers.set(h, fi_hlav::dat_ucto, month);
    const Int id = h[fi_hlav::id_fak];
    session.close("fi_hlav");
    return id;
  }

  // Nothing but the number and subsystem ties a journal to its invoice; no id is stored. The
  // closed VAT period is text such as "03/2024".
  void journal(const char* number, const char* subsystem, const char* vat_closed) {
    Table& journals = open_as_host("uc_hlav", Buffering::none);
    Row j = journals.append();
    journals.set(j, uc_hlav::cis_dok, number);
    journals.set(j, uc_hlav::subsystem, subsystem);
    journals.set(j, uc_hlav::uzav_dph, vat_closed);
    session.close("uc_hlav");
  }

  // The session holds the cursor under the name "seznam", which is what the call is given instead
  // of the table itself.
  Table& list(std::span<const FieldInfo> fields, std::initializer_list<const char*> numbers) {
    Table& cursor = session.create_cursor("seznam", TableDef{.name = "seznam", .fields = fields});
    for (const char* n : numbers) {
      Row row = cursor.append();
      cursor.set_value(row, "cis_fak", Value(Text(n)));
    }
    return cursor;
  }
};

TEST_F(OpenListTest, EachRowGetsItsVerdict) {
  const Date open = Date::ymd(2024, 3, 1);
  invoice("FV1", "N", false, open);
  invoice("FV2", "U", false, open);
  invoice("FV3", "N", true, open);
  // The accounting month is open, so only the closed VAT period of this journal can refuse FV3.
  journal("FV3", "VYF", "03/2024");
  // Posted in a closed month gives code 4, while FV5, not posted, gives 7.
  invoice("FV4", "N", true, Date::ymd(2024, 1, 1));
  invoice("FV5", "N", false, Date::ymd(2024, 2, 1));  // the closed month itself
  invoice("FV6", "U", false, open, "DOF");            // a received invoice of the same number, paid
  // Stored after the paid one of subsystem DOF: a search by number alone would meet that one first
  // and answer 5.
  invoice("FV6", "N", false, open);
  const Int fv7 = invoice("FV7", "N", true, open);
  // If journals were matched by number alone, FV7 would be refused with 93 like FV3.
  journal("FV7", "POK", "03/2024");  // another document's journal of that number
  // FV9 is never stored and stands in the middle, so the rows after it show that a missing invoice
  // does not stop the run.
  list(number_only, {"FV1", "FV2", "FV9", "FV3", "FV4", "FV5", "FV6", "FV7"});

  pohledavka test(context);
  // One refused row is enough for false, though the other rows are still tested.
  EXPECT_FALSE(test.test_open_vyf(Text("25596641"), std::nullopt, Text("seznam")));
  struct Expected {
    const char* number;
    bool passed;
    Int code;
    std::string text;
  };
  const Texts& t = host.texts;
  const Expected expected[] = {
      {"FV1", true, 0, ""},
      {"FV2", false, 5, t.PS("NUV4") + "FV2" + t.PS("NUV8")},
      {"FV9", false, 2, t.PS("NUV4") + "FV9" + t.PS("NUV5")},
      {"FV3", false, 93, " účetní doklad FV3 je v uzavřeném období DPH"},
      {"FV4", false, 4, t.PS("NUV4") + "FV4 je zaúčtována v uzavřeném období"},
      {"FV5", false, 7, t.PS("NUV4") + "FV5 je zapsána v uzavřeném období"},
      {"FV6", true, 0, ""},
      {"FV7", true, 0, ""},
  };
  // Fetched from the session by name again, now with the verdict columns that the list lacked when
  // it was made.
  const std::vector<Row> rows = session.table("seznam").all().all();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].number);
    EXPECT_EQ(text::trim(*rows[i].value("cis_fak").get_if<Text>()), expected[i].number);
    EXPECT_EQ(rows[i].value("stav"), Value(expected[i].passed));
    EXPECT_EQ(rows[i].value("stav_kod"), Value(expected[i].code));
    EXPECT_EQ(text::rtrim(*rows[i].value("stav_txt").get_if<Text>()), expected[i].text);
  }
  // The object keeps the last refusal, with the object's code for it, and names the last
  // invoice tested.
  EXPECT_EQ(test.result().kodchyby, 3);
  // Index 5 is FV5, whose row has code 7 while the object says 3. FV6 and FV7 pass after it
  // without clearing the refusal.
  EXPECT_EQ(test.result().popischyby, expected[5].text);
  EXPECT_EQ(test.result().noveID, fv7);
  EXPECT_TRUE(test.state.common.kontrol);
  // A passed test must not open anything: no invoice is marked as cancelled, and both journals are
  // still there.
  for (const Row& h : stored("fi_hlav")) EXPECT_EQ(h[fi_hlav::storno_dr], fi_hlav::not_cancelled);
  EXPECT_EQ(stored("uc_hlav").size(), 2u);
}

TEST_F(OpenListTest, PassingRowsKeepTheirColumnsAndArgumentsAreChecked) {
  invoice("FV1", "N", false, Date::ymd(2024, 3, 1));
  Table& cursor = list(with_verdicts, {"FV1"});
  Row row = cursor.all().all().front();
  // A leftover code and text that a passing row must not touch: only its verdict is set, so 12
  // stays and does not become 0.
  cursor.set_value(row, "stav_kod", Value(Int{12}));
  cursor.set_value(row, "stav_txt", Value(Text("z minula")));
  pohledavka test(context);
  // An id without a company number is enough to identify the caller's side; the test above gives
  // the number without an id.
  EXPECT_TRUE(test.test_open_vyf(std::nullopt, Int{7}, Text("seznam")));
  row = session.table("seznam").all().all().front();
  EXPECT_EQ(row.value("stav"), Value(true));
  EXPECT_EQ(row.value("stav_kod"), Value(Int{12}));
  EXPECT_EQ(text::rtrim(*row.value("stav_txt").get_if<Text>()), "z minula");

  struct Case {
    std::optional<Text> ico;
    std::optional<Int> id;
    std::optional<Text> select;
    const char* text;
  };
  // A cursor name that is not open counts as no name. In the last case the cursor is still open
  // from above, so the refusal comes from the blank number and the zero id, which count as not
  // given.
  const Case cases[] = {{Text("25596641"), {}, {}, "Chybi select"},
                        {Text("25596641"), {}, Text("nikde"), "Chybi select"},
                        {Text(" "), Int{0}, Text("seznam"), "Chybne zadane parametry"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pohledavka wrong(context);
    EXPECT_FALSE(wrong.test_open_vyf(c.ico, c.id, c.select));
    EXPECT_EQ(wrong.result().kodchyby, -1);
    EXPECT_EQ(wrong.result().popischyby, c.text);
    EXPECT_EQ(wrong.result().noveID, -1);
  }
}

}  // namespace
}  // namespace dilna::testing
