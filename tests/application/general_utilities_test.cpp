/*
 * Checks small application helpers against the sample company: timing trace, support tasks, VAT,
 * amount texts, message boxes, bells, print work table and structure check. A test sets up the
 * host, calls the helper with context() and reads the outcome from the return value, from what the
 * host recorded, or from a table or file. Tasks and TaskModule play the support module, which the
 * helpers reach through context().modules.support. Order matters inside a test, since boxes, log
 * rows and trace lines pile up from call to call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "application/messages_and_amounts.h"
#include "application/support_tasks.h"
#include "application/table_utilities.h"
#include "application/timing_trace.h"
#include "io/files.h"
#include "sample_company.h"
#include "schema/support_log.h"

namespace dilna::testing {
namespace {

Decimal d(const char* text) { return Decimal::from_text(text); }

TEST_F(SampleCompany, TimingTraceLinesInTheProgramFolder) {
  std::filesystem::create_directories(host.tc.program_folder);
  TimingTrace trace;
  ZAPIS_CAS(context(), trace, "off");
  EXPECT_TRUE(trace.gaCas.empty());

  trace.glZapisCasy = true;
  // The first traced call takes the place of this empty row, so three calls give three rows, not
  // four.
  trace.gaCas = {{Decimal(), ""}};  // the host's array starts with one empty row
  const int start = host.clock.local_now().seconds_of_day();
  ZAPIS_CAS(context(), trace, "vyhledavac.NajdiZakazku - Začátek ");
  host.clock.sleep(std::chrono::seconds(3));
  ZAPIS_CAS(context(), trace, "vyhledavac.NajdiZakazku - Konec ");
  host.clock.sleep(std::chrono::milliseconds(2250));  // the trace keeps the fraction of a second
  ZAPIS_CAS(context(), trace, "třetí");

  ASSERT_EQ(trace.gaCas.size(), 3u);
  EXPECT_EQ(trace.gaCas[0], std::make_pair(Decimal(start), std::string("vyhledavac.NajdiZakazku - Začátek ")));
  // A line holds the label padded to 70 characters, the seconds since the previous call and the
  // seconds since the first: 3.00 and 3.00, then 2.25 and 5.25.
  const std::string expected = text::padded("vyhledavac.NajdiZakazku - Začátek ", 70) + "  0.00   " + "  0.00\r\n" +
                               text::padded("vyhledavac.NajdiZakazku - Konec ", 70) + "  3.00   " + "  3.00\r\n" +
                               text::padded("třetí", 70) + "  2.25   " + "  5.25\r\n";
  EXPECT_EQ(io::read_file((host.tc.program_folder / "casy.prg").string()), expected);
}

class Tasks final : public SupportTasks {
 public:
  std::vector<SupportTaskParameters> asked;
  std::optional<bool> answer = true;
  std::optional<bool> opodpory(const SupportTaskParameters& p) override {
    asked.push_back(p);
    return answer;
  }
};
// Counts how often the tasks object is made. Ownership goes to the caller, so last is valid only
// while the receiver keeps the object.
class TaskModule final : public SupportModule {
 public:
  int made = 0;
  Tasks* last = nullptr;
  std::unique_ptr<PartnerXmlExport> create_xml() override { return nullptr; }
  std::unique_ptr<SupportTasks> create_tasks() override {
    ++made;
    auto tasks = std::make_unique<Tasks>();
    last = tasks.get();
    return tasks;
  }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
};

TEST_F(SampleCompany, SupportTasksRunInTheSupportModuleOrAreLogged) {
  SupportTaskObject goPodpory;
  // With no support module both calls return false and log two rows apiece, first a shared message
  // and then one for the task.
  EXPECT_FALSE(VYTVOR_KX(context(), goPodpory, 3, 16));
  EXPECT_FALSE(AKTUALIZACE_BD(context(), goPodpory));
  Table& log = open("free/podpory", "podpory");
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Row& row : log.all()) rows.emplace_back(row[podpory::p_soubor], row[podpory::p_popis]);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"KX", context().goLn.PS("10631850")},
                      {"KX", context().goLn.PS("10631851")},
                      {"BD", context().goLn.PS("10631850")},
                      {"BD", "Nepodařilo se vytvořit objekt pro aktualizaci seznamu bonusovaných dílů."}}));

  TaskModule support;
  context().modules.support = &support;
  EXPECT_TRUE(VYTVOR_KX(context(), goPodpory, 3, 16));
  support.last->answer = std::nullopt;  // a result that is not logical
  EXPECT_FALSE(AKTUALIZACE_BD(context(), goPodpory));
  EXPECT_EQ(support.made, 1);  // made once and kept
  const auto& asked = support.last->asked;
  ASSERT_EQ(asked.size(), 2u);
  // The name joins the task's letters and _znacka, KX and 16. AKTUALIZACE_BD takes no such
  // arguments and supplies 5 and 0 itself.
  EXPECT_EQ(asked[0].name, "KX16");
  EXPECT_EQ(asked[0]._skladid, 3);
  EXPECT_EQ(asked[0]._znacka, 16);
  EXPECT_EQ(asked[0].caption, context().goLn.PS("10631849"));
  EXPECT_EQ(asked[1].name, "BD5");
  EXPECT_EQ(asked[1]._skladid, 0);
  EXPECT_EQ(asked[1]._znacka, 5);
  EXPECT_EQ(asked[1].caption, "Seznam bonusovaných dílů");
}

TEST_F(SampleCompany, VatOfAnAmountByTheApplicationsDefaults) {
  // These defaults reach the last case, which passes 9, 9 and no decimals: method 1, rounding 4
  // and two decimals give 100 x 0.15 = 15.00.
  host.tc.idph_tcal = 1;
  host.tc.idph_zaok = 4;
  host.tc.idph_desm = 2;
  struct Case {
    const char* amount;
    const char* rate;
    int method, rounding;
    std::optional<int> decimals;
    const char* vat;
  };
  // Method 1 applies the rate to a net amount; method 2 takes the tax out of a gross one by the
  // factor 21/121, rounded to four places; method 3 gives 0. Rounding 4 goes to the nearest, 1 up,
  // 3 down, and 2 leaves the result unrounded even with decimals given.
  const Case cases[] = {
      {"100", "21", 1, 4, 2, "21.00"},   {"121", "21", 2, 4, 2, "21.01"},             // 121 x 0.1736 = 21.0056
      {"121", "21", 2, 2, 2, "21.0056"}, {"100.01", "21", 1, 1, 0, "22"},             // up: 21.0021 to 22
      {"-100.01", "21", 1, 1, 0, "-21"},                                              // up is towards plus infinity
      {"-100.01", "21", 1, 3, 0, "-22"},                                              // down towards minus infinity
      {"100", "21", 3, 4, 2, "0"},       {"100", "15", 9, 9, std::nullopt, "15.00"},  // all three from the defaults
  };
  for (const Case& c : cases)
    EXPECT_EQ(dph(context(), d(c.amount), d(c.rate), c.method, c.rounding, c.decimals), d(c.vat)) << c.amount;
}

TEST_F(SampleCompany, AmountTexts) {
  EXPECT_EQ(ytoc(context(), Value(d("1234567.5"))), "1 234 567,50 Kč");
  // A half is rounded away from zero.
  EXPECT_EQ(ytoc(context(), Value(d("-12.345"))), "-12,35 Kč");
  EXPECT_EQ(ytoc(context(), Value(Int{999})), "999,00 Kč");
  EXPECT_EQ(ytoc(context(), Value(Text("12"))), "");
}

TEST_F(SampleCompany, ComposedMessageBoxAndItsRefusals) {
  host.ui.answer(box_answer::yes);
  // The last value is the title and the one before it the style; the texts ahead of them are
  // joined with a blank line between.
  EXPECT_EQ(cmbx(context(), {Value("První"), Value("Druhá"), Value(Int{box_style::yes_no}), Value("Dílna")}),
            box_answer::yes);
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "První\n\nDruhá");
  EXPECT_EQ(host.ui.boxes()[0].title, "Dílna");

  // The three refusals return 0 and show no box: two values are too few, then the last but one is
  // text, then the second is a number.
  EXPECT_EQ(cmbx(context(), {Value("a"), Value(Int{0})}), 0);
  EXPECT_EQ(cmbx(context(), {Value("a"), Value("b"), Value("c")}), 0);
  EXPECT_EQ(cmbx(context(), {Value("a"), Value(Int{5}), Value(Int{0}), Value("c")}), 0);
  EXPECT_EQ(host.ui.boxes().size(), 1u);
  std::vector<std::string> messages;
  for (const auto& e : host.errors.entries()) messages.push_back(e.message);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Příliž málo argumentů", "Předposlední předaný parametr musí být numerický",
                                      "2. parametr musí být textový"}));
}

TEST_F(SampleCompany, BellWithItsSoundFileWhenThereIsOne) {
  const auto sounds = host.tc.program_folder / "zvuky";
  std::filesystem::create_directories(sounds);
  io::write_file((sounds / "hotovo.waw").string(), "RIFF");
  fbeep(context(), "hotovo");
  fbeep(context(), "chybi");
  fbeep(context(), "");
  Chime(context(), 2);
  // One bell with the sound's path, then four empty entries: the name without a file, the empty
  // name and two from Chime.
  EXPECT_EQ(host.ui.bells(), (std::vector<std::string>{(sounds / "hotovo.waw").string(), "", "", "", ""}));
}

TEST_F(SampleCompany, PrintWorkTableAndStructureCheck) {
  const std::string temp = (host.folder.path() / "temp").string() + "/";
  std::filesystem::create_directories(temp);
  Table& print = VYTVOR_TISK_DBF(context(), temp);
  EXPECT_EQ(print.alias(), "TISK");
  Row row = print.append();
  print.set_value(row, "t_ro", Value(Text(std::string(300, 'x'))));
  EXPECT_EQ(text::length(row.value("t_ro").get<Text>()), 254u);  // cut to the width

  // Field names and type letters match in either case; a wrong type or a missing field fails the
  // check.
  EXPECT_TRUE(OK_STRUKTUR(print, {{"t_rt1", 'C'}, {"T_RO", 'c'}}));
  EXPECT_FALSE(OK_STRUKTUR(print, {{"t_rt1", 'N'}, {"t_ro", 'C'}}));
  EXPECT_FALSE(OK_STRUKTUR(print, {{"t_rt9", 'C'}}));
  Table& orders = open("servis/zakazky/aozak", "aozak");
  EXPECT_TRUE(OK_STRUKTUR(orders, {{"czak", 'C'}, {"adatfa", 'D'}}));

  // The next print makes the table anew.
  ASSERT_TRUE(print.commit());
  // The long row was committed, so the empty table below shows that the table was made anew and
  // not merely reopened.
  session.close("TISK");
  Table& again = VYTVOR_TISK_DBF(context(), temp);
  EXPECT_EQ(again.alias(), "TISK");
  EXPECT_TRUE(again.all().all().empty());
}

}  // namespace
}  // namespace dilna::testing
