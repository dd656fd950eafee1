// Cash receipts registered with EET through a scripted client: every outcome of the sending,
// the refusals that store nothing, the storno of a registered receipt, the certificate test and
// the print fields of a stored document.
#include <filesystem>
#include <fstream>

#include "accounting/documents/pohledavka.h"
#include "accounting/registration/eet_registration.h"
#include "cash_fixture.h"
#include "schema/eet.h"
#include "support/scripted_eet.h"

namespace dilna::testing {
namespace {

// Writes cash documents with registration switched on and compares three places: what the scripted
// client was sent, what fi_plat and fi_plat_et hold, and which print fields came back in the
// object's inputs. The constructor hooks the client into the context, creates the two files the
// settings name and writes those settings into the desk's list row, so a test starts with a desk
// able to register. A test sets eet.answers before it writes, and registered() hands its object
// back whatever the outcome. The client's sent and settings lists collect entries across calls, so
// an index such as sent[1] means the second sending of the test.
class EetCashTest : public CashTest {
 protected:
  EetCashTest() {
    context.modules.eet_clients = &eet;
    // The certificate and password files have to exist, since a name without a file is refused
    // with 302 or 308. Their content is a single letter, so these tests depend on presence alone.
    touch("eet.p12");
    touch("eet.pwd");
    // The fields are, in order, certificate, password file, premises, register, time-out in
    // milliseconds and number of attempts. Later checks find them again as premises "12", register
    // "POK1", 3000 ms and up to three sendings.
    set_up_desk("EET", "eet.p12;eet.pwd;12;POK1;3000;3");
  }
  // The stream is a temporary, so the file is written and closed by the end of the statement,
  // before a writer looks for it.
  void touch(const std::string& name) { std::ofstream(host.tc.program_folder / name) << "x"; }
  // Overwrites both the key and the settings, so a test can call it repeatedly and the last call
  // counts. It opens and closes ci_polo itself.
  void set_up_desk(const Text& key, const Text& settings) {
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211000")).all()) {
      lists.set(row, ci_polo::hod10, key);
      lists.set(row, ci_polo::popis, settings);
    }
    session.close("ci_polo");
  }
  // A registered receipt of 1000 + 21 % VAT; the object stays for its print fields.
  std::unique_ptr<pokladna> registered(const Date& date = Date::ymd(2024, 3, 15)) {
    auto cash = std::make_unique<pokladna>(context);
    cash->state.common.tichy_chod = true;
    fill(*cash, date, Decimal(1000), true);
    cash->state.in._eet_gener = true;
    // The return value is dropped here, so a caller has to look at result() to learn whether the
    // receipt was stored.
    cash->zapisdoklad();
    return cash;
  }
  std::vector<Row> submissions() { return stored("fi_plat_et"); }

  // The context keeps only the address of this object, so it has to stay alive while a writer of
  // the test can still send.
  ScriptedEet eet;
};

TEST_F(EetCashTest, AnAcceptedReceiptKeepsItsSubmissionAndPrintsItsCodes) {
  eet.answers = {accepted_answer()};
  const auto cash = registered();
  ASSERT_EQ(cash->result().kodchyby, 0) << cash->result().popischyby;
  const Text number = *cash->result().number_text();

  ASSERT_EQ(eet.sent.size(), 1u);
  const EetSale& sale = eet.sent[0];
  EXPECT_EQ(sale.receipt_number, number);  // the final number, not the temporary one
  EXPECT_EQ(sale.total, Decimal(1210));
  EXPECT_EQ(sale.breakdown.basic_base, Decimal(1000));
  EXPECT_EQ(sale.breakdown.basic_vat, Decimal(210));
  EXPECT_EQ(sale.tax_number, "CZ12345678");
  EXPECT_TRUE(sale.first_attempt);
  EXPECT_EQ(eet.settings[0].premises, "12");
  EXPECT_EQ(eet.settings[0].register_id, "POK1");
  EXPECT_EQ(eet.settings[0].timeout_ms, 3000);
  // The desk names a password file, so the client gets the file's path and an empty password.
  // Settings given through the object's properties do the reverse.
  EXPECT_TRUE(eet.settings[0].password.empty());
  EXPECT_EQ(std::filesystem::path(eet.settings[0].password_file).filename(), "eet.pwd");

  const std::vector<Row> rows = submissions();
  ASSERT_EQ(rows.size(), 1u);
  const Row& s = rows[0];
  const Row header = stored("fi_plat").front();
  // The link runs both ways: the submission holds the document's id, and the header's fiskal holds
  // the id of the submission row.
  EXPECT_EQ(s[fi_plat_et::id_doklad], header[fi_plat::id_doklad]);
  EXPECT_EQ(header[fi_plat::fiskal], s[fi_plat_et::id_radek]);
  EXPECT_EQ(text::trim(s[fi_plat_et::fik]), sample_fik);
  // The premises travel as the text "12" but are stored as a number, which fits the refusal of
  // "12a" with 304.
  EXPECT_EQ(s[fi_plat_et::id_provoz], 12);
  EXPECT_EQ(text::trim(s[fi_plat_et::id_pokl]), "POK1");
  EXPECT_EQ(s[fi_plat_et::dat_trzby], header[fi_plat::uzi_dat]);
  EXPECT_EQ(s[fi_plat_et::test], 0);

  const CashInputs& in = cash->state.in;
  EXPECT_EQ(in._eet_radek, s[fi_plat_et::id_radek]);
  EXPECT_EQ(in._tisk_eet_kod, Text(sample_fik));
  EXPECT_EQ(in._tisk_eet_bkp, text::trim(s[fi_plat_et::bkp]));
  EXPECT_EQ(in._tisk_eet_rezim, Text("Běžný"));
  EXPECT_EQ(in._tisk_eet_provoz, Text("12"));
  EXPECT_EQ(in._tisk_eet_pokladna, "POK1,  Datum tržby: " + header[fi_plat::uzi_dat].dmy());

  // The host's EET components find the same fields by the document's number.
  StoredEetComponents components(session);
  open_as_host("fi_plat");
  open_as_host("fi_plat_et");
  EetPrintCodes codes;
  std::string warning;
  ASSERT_TRUE(components.get_EET(number, "POK", codes, warning)) << warning;
  EXPECT_EQ(codes._tisk_eet_kod, *in._tisk_eet_kod);
  EXPECT_EQ(codes._tisk_eet_pokladna, *in._tisk_eet_pokladna);
  EXPECT_FALSE(components.get_EET("PP2499999", "POK", codes, warning));
  EXPECT_FALSE(warning.empty());

  // A submission marked as cancelled prints no EET fields at all.
  Table& submitted = *session.find("fi_plat_et");
  Row marked = submitted.all().all().front();
  submitted.set(marked, fi_plat_et::fik, Text("Zrušeno uživatelem"));
  // A cancelled submission is still found, so the call returns true with blank fields, whereas the
  // unknown number above returned false with a warning. The codes object was filled by the first
  // call, so this also shows that old values do not survive.
  ASSERT_TRUE(components.get_EET(number, "POK", codes, warning)) << warning;
  EXPECT_EQ(codes._tisk_eet_kod, "");
  EXPECT_EQ(codes._tisk_eet_bkp, "");
  EXPECT_EQ(codes._tisk_eet_pokladna, "");
}

// A receipt of work at 21 %, a part at 12 % and a fee outside VAT, with a used car sold under
// the special scheme: each class is sent by its rows, the scheme as the host states it.
TEST_F(EetCashTest, AReceiptIsSentByItsRowsVatClassesWithTheStatedSpecialSchemes) {
  eet.answers = {accepted_answer()};
  pokladna cash(context);
  cash.state.common.tichy_chod = true;
  fill(cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  // part and fee are copies, not references, because the push_back calls below may move the
  // vector's storage.
  CashLine part = cash.state._polozky[0];
  part.amount = Decimal(200);
  part.vat_rate = Decimal(12);
  CashLine fee = cash.state._polozky[0];
  fee.amount = Decimal(50);
  fee.vat_rate = Decimal(0);
  cash.state._polozky.push_back(part);
  cash.state._polozky.push_back(fee);
  CashInputs& in = cash.state.in;
  in._dph_sni_z = Decimal(200);
  in._dph_sni_d = Decimal(24);
  in._dph_bez_z = Decimal(50);
  // 1000 + 210, 200 + 24 and 50 add up to 1484.
  in._cast_cel = Decimal(1484);
  // The 500 has no line of its own and is not part of the 1484; it shows up only in
  // used_goods_basic.
  in._dph_zak_baz = Decimal(500);
  in._eet_gener = true;
  ASSERT_TRUE(cash.zapisdoklad()) << cash.result().popischyby;
  ASSERT_EQ(eet.sent.size(), 1u);
  const EetBreakdown& b = eet.sent[0].breakdown;
  EXPECT_EQ(eet.sent[0].total, Decimal(1484));
  EXPECT_EQ(b.basic_base, Decimal(1000));
  EXPECT_EQ(b.basic_vat, Decimal(210));
  EXPECT_EQ(b.reduced_base, Decimal(200));
  EXPECT_EQ(b.reduced_vat, Decimal(24));
  EXPECT_EQ(b.exempt, Decimal(50));
  EXPECT_EQ(b.used_goods_basic, Decimal(500));
}

// Each answer of the office: only a time-out or a broken line is sent again, up to the desk's
// three attempts; without a fiscal code the receipt is stored with its unconfirmed submission.
TEST_F(EetCashTest, EveryOutcomeOfTheSending) {
  struct Case {
    std::vector<EetAnswer> answers;
    std::size_t sendings;
    Int code;
    bool confirmed;
  };
  // Each case gives the answers, the expected sendings, the result code and whether a fiscal code
  // arrived. The first case uses all three attempts, -1, then -2, then acceptance, and ends with
  // 0. The next scripts a single -1 yet expects three sendings, so the client goes on giving that
  // answer. -3 and an error of the office end after one sending.
  const Case cases[] = {
      {{failed_answer(-1), failed_answer(-2), accepted_answer()}, 3, 0, true},
      {{failed_answer(-1)}, 3, 311, false},
      {{failed_answer(-2)}, 3, 312, false},
      {{failed_answer(-3)}, 1, 313, false},
      {{failed_answer(5, "Neplatný podpis")}, 1, 310, false},
      // A fiscal code confirms the sale even when the office adds a warning to it.
      {{[] {
         // The lambda is called on the spot, because the accepted answer has to be altered before
         // it goes into the list.
         EetAnswer warned = accepted_answer();
         warned.result = 5;
         return warned;
       }()},
       1,
       0,
       true},
  };
  std::size_t documents = 0;
  for (const Case& c : cases) {
    // The client's record restarts with each case, while the stored tables keep growing. Sendings
    // are therefore counted per case and documents over the whole loop.
    eet.sent.clear();
    eet.answers.assign(c.answers.begin(), c.answers.end());
    const auto cash = registered();
    ++documents;
    EXPECT_EQ(cash->result().kodchyby, c.code) << cash->result().popischyby;
    ASSERT_NE(cash->result().number_text(), nullptr) << c.code;  // stored in every case
    EXPECT_EQ(eet.sent.size(), c.sendings) << c.code;
    // Only the first sending of a receipt is flagged as a first attempt; a repeat carries false.
    for (std::size_t i = 0; i < eet.sent.size(); ++i) EXPECT_EQ(eet.sent[i].first_attempt, i == 0) << c.code;
    EXPECT_EQ(stored_rows("fi_plat"), documents);
    const std::vector<Row> rows = submissions();
    ASSERT_EQ(rows.size(), documents);
    // Each case adds one submission, so the last row belongs to the receipt just written.
    const Row& s = rows.back();
    EXPECT_EQ(text::trim(s[fi_plat_et::fik]).empty(), !c.confirmed) << c.code;
    EXPECT_EQ(cash->state.in._tisk_eet_kod, Text(c.confirmed ? sample_fik : "c2lnbmF0dXJl")) << c.code;
    // The header is found by the document's id and not by its position.
    for (const Row& h : stored("fi_plat")) {
      if (h[fi_plat::id_doklad] == s[fi_plat_et::id_doklad]) {
        EXPECT_EQ(h[fi_plat::fiskal], s[fi_plat_et::id_radek]);
      }
    }
  }
}

TEST_F(EetCashTest, RefusalsBeforeSendingStoreNothing) {
  struct Case {
    std::function<void()> change;
    Int code;
  };
  // Each change spoils one thing and expects the code for it: an absent certificate file gives
  // 302, an empty password field 303, an absent password file 308. For the premises, "12" passes
  // while "12a" and the seven-digit "1234567" give 304. An empty or overlong register name gives
  // 305. The last case spoils the answer instead of the settings.
  const Case cases[] = {
      {[this] { eet.installed = false; }, 307},
      {[this] { set_up_desk("FM5000V", "eet.p12;eet.pwd;12;POK1"); }, 301},
      {[this] { set_up_desk("EET", "chybi.p12;eet.pwd;12;POK1"); }, 302},
      {[this] { set_up_desk("EET", "eet.p12;;12;POK1"); }, 303},
      {[this] { set_up_desk("EET", "eet.p12;chybi.pwd;12;POK1"); }, 308},
      {[this] { set_up_desk("EET", "eet.p12;eet.pwd;12a;POK1"); }, 304},
      {[this] { set_up_desk("EET", "eet.p12;eet.pwd;1234567;POK1"); }, 304},
      {[this] { set_up_desk("EET", "eet.p12;eet.pwd;12;"); }, 305},
      {[this] { set_up_desk("EET", "eet.p12;eet.pwd;12;POKLADNA-S-DLOUHYM-NAZVEM"); }, 305},
      {[this] { eet.answers = {EetAnswer{.result = 0, .fik = sample_fik}}; }, 308},  // no security codes
  };
  for (const Case& c : cases) {
    // Everything is restored before the change is made, because the previous case left its damage
    // in the client and in the list. Calling change() earlier would undo it.
    eet.installed = true;
    eet.answers = {accepted_answer()};
    set_up_desk("EET", "eet.p12;eet.pwd;12;POK1;3000;3");
    c.change();
    const auto cash = registered();
    EXPECT_EQ(cash->result().kodchyby, c.code) << cash->result().popischyby;
    // With nothing stored the new id is -1, and none of the three tables may hold a row, including
    // fi_fina.
    EXPECT_EQ(cash->result().noveID, -1) << c.code;
    EXPECT_EQ(stored_rows("fi_plat"), 0u) << c.code;
    EXPECT_EQ(stored_rows("fi_fina"), 0u) << c.code;
    EXPECT_EQ(stored_rows("fi_plat_et"), 0u) << c.code;
  }
  // An expense is no sale.
  pokladna expense(context);
  expense.state.common.tichy_chod = true;
  // The last argument is false here and true for receipts; with it the write is refused as 300
  // even though registration is asked for.
  fill(expense, Date::ymd(2024, 3, 15), Decimal(300), false);
  expense.state.in._eet_gener = true;
  EXPECT_FALSE(expense.zapisdoklad());
  EXPECT_EQ(expense.result().kodchyby, 300);
  EXPECT_EQ(stored_rows("fi_plat"), 0u);
}

TEST_F(EetCashTest, ThePropertiesStandOverTheDesksRowAndThePasswordIsStoredNowhere) {
  // This key alone makes a desk fail with 301 in the refusals test, so a successful write here
  // proves that the settings came from the properties.
  set_up_desk("FM5000V", "");
  eet.answers = {accepted_answer()};
  auto cash = std::make_unique<pokladna>(context);
  fill(*cash, Date::ymd(2024, 3, 15), Decimal(1000), true);
  CashInputs& in = cash->state.in;
  in._eet_gener = true;
  in._eet_certifikat = (host.tc.program_folder / "eet.p12").string();
  in._eet_heslo = "Tajne-Heslo-42";
  in._eet_provozovna = "7";
  in._eet_pokladna = "K2";
  // Asking for verification shows in three places: the flag sent to the client, test = 1 in the
  // stored row and the "Test - " prefix in the print field.
  in._eet_overeni = true;
  ASSERT_TRUE(cash->zapisdoklad()) << cash->result().popischyby;
  ASSERT_EQ(eet.settings.size(), 1u);
  EXPECT_EQ(eet.settings[0].password, "Tajne-Heslo-42");
  EXPECT_TRUE(eet.sent[0].verification);
  const Row s = submissions().front();
  EXPECT_EQ(s[fi_plat_et::test], 1);
  EXPECT_EQ(cash->state.in._tisk_eet_kod, "Test - " + std::string(sample_fik));
  // Searches four text fields of each stored submission for the start of the password.
  for (const Row& row : submissions())
    for (const auto& field : {fi_plat_et::fik, fi_plat_et::bkp, fi_plat_et::pkp, fi_plat_et::id_pokl})
      EXPECT_EQ(row[field].find("Tajne"), std::string::npos);
}

TEST_F(EetCashTest, TheStornoOfARegisteredReceiptIsRegisteredToo) {
  eet.answers = {accepted_answer()};
  const auto cash = registered();
  const Text receipt = *cash->result().number_text();

  pokladna storno(context);
  storno.state.common.tichy_chod = true;
  storno.state.in._datum = Date::ymd(2024, 3, 20);
  storno.state.in._id_aplikace = 106;
  storno.state.in._id_operace = 0;
  // Registration is not switched on for the storno. The second sending follows from the receipt it
  // reverses having been registered.
  ASSERT_TRUE(storno.zapisdoklad(false, receipt, true)) << storno.result().popischyby;
  EXPECT_FALSE(storno.state.in._eet_gener);  // forced for the call only
  ASSERT_EQ(eet.sent.size(), 2u);
  EXPECT_EQ(eet.sent[1].receipt_number, *storno.result().number_text());
  EXPECT_EQ(eet.sent[1].total, Decimal(-1210));
  EXPECT_EQ(eet.sent[1].breakdown.basic_base, Decimal(-1000));
  EXPECT_EQ(eet.sent[1].breakdown.basic_vat, Decimal(-210));
  ASSERT_EQ(submissions().size(), 2u);
  for (const Row& h : stored("fi_plat")) EXPECT_GT(h[fi_plat::fiskal], 0);
}

TEST_F(EetCashTest, TheCertificateTestSendsAVerificationAndStoresNothing) {
  // The certificate test reads the desk's settings from ci_polo, and here the test itself opens
  // that table beforehand.
  open_as_host("ci_polo");
  pohledavka invoice(context);
  eet.answers = {accepted_answer()};
  ASSERT_TRUE(invoice.test_certifikatu(Text("211000")));
  EXPECT_EQ(invoice.result().kodchyby, 0);
  EXPECT_EQ(invoice.state.in._warning, Text("OK"));
  ASSERT_EQ(eet.sent.size(), 1u);
  EXPECT_TRUE(eet.sent[0].verification);
  // No document stands behind this sale, so its amount is a fixed 1 and its number a made-up one
  // of ten characters.
  EXPECT_EQ(eet.sent[0].total, Decimal(1));
  EXPECT_EQ(text::length(eet.sent[0].receipt_number), 10u);
  EXPECT_TRUE(text::starts_with(eet.sent[0].receipt_number, "T/"));
  EXPECT_EQ(stored_rows("fi_plat_et"), 0u);

  // The office's time-out is a passed test that reports the code.
  eet.answers = {failed_answer(-1, "Vypršel čas")};
  EXPECT_TRUE(invoice.test_certifikatu(Text("211000")));
  EXPECT_EQ(invoice.result().kodchyby, -1);

  // Any script with an error of the office, here 4, has to turn into false and 309, with the text
  // built from the office's number and its message.
  eet.answers = {EetAnswer{.result = 4, .text = "Chybný certifikát"}};
  EXPECT_FALSE(invoice.test_certifikatu(Text("211000")));
  EXPECT_EQ(invoice.result().kodchyby, 309);
  EXPECT_EQ(invoice.result().popischyby, "Chyba EET 4 - Chybný certifikát");
  EXPECT_EQ(invoice.state.in._warning, Text("Chyba EET 4 - Chybný certifikát"));

  eet.installed = false;
  EXPECT_FALSE(invoice.test_certifikatu(Text("211000")));
  EXPECT_EQ(invoice.result().kodchyby, 307);
  // A desk shorter than three characters is desk "211", which has no EET row.
  eet.installed = true;
  EXPECT_FALSE(invoice.test_certifikatu(Text("21")));
  EXPECT_EQ(invoice.result().kodchyby, 301);

  // The test judges the certificate and its password; premises and register go to the office
  // as the desk names them, where a sale would be refused first.
  session.close("ci_polo");
  set_up_desk("EET", "eet.p12;eet.pwd;12a;");
  open_as_host("ci_polo");
  eet.answers = {accepted_answer()};
  // Earlier calls left their settings in the list; clearing it makes index 0 the call below.
  eet.settings.clear();
  EXPECT_TRUE(invoice.test_certifikatu(Text("211000"))) << invoice.result().popischyby;
  ASSERT_EQ(eet.settings.size(), 1u);
  EXPECT_EQ(eet.settings[0].premises, "12a");
  EXPECT_EQ(eet.settings[0].register_id, "");
}

}  // namespace
}  // namespace dilna::testing
