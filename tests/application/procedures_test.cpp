/*
 * Checks the application layer's helpers, from text, change-log and rounding functions to the
 * support log, document headings, error messages and PDF output. Pure helpers run as plain tests,
 * while those that need tables or a host run on the sample company and share its context, data
 * session and host. Several cases prepare a table under the alias "make" and close it before the
 * call, so the procedure has to open it by itself, and then look at the stored rows under another
 * alias. Failures are judged by return value and by what recorded_errors() holds afterwards.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/change_log.h"
#include "application/document_headings.h"
#include "application/general_procedures.h"
#include "application/lprtools.h"
#include "application/messages.h"
#include "application/pdf_output.h"
#include "application/support_log.h"
#include "base/codepage.h"
#include "host/pdf_converter.h"
#include "io/files.h"
#include "sample_company.h"
#include "schema/job_orders.h"
#include "schema/parts.h"
#include "schema/support_log.h"
#include "schema/workshop_admin.h"
#include "support/temp_folder.h"

namespace dilna::testing {
namespace {

TEST(ChangeLog, ScramblingGivesEveryByteBack) {
  std::string all;
  // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would not
  // end. Appending char by char also keeps the zero byte, which a C string would take for its end.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string scrambled = zaloguj_kodovat(all);
  EXPECT_NE(scrambled, all);
  EXPECT_EQ(zaloguj_odkodovat(scrambled), all);
  // The zero byte is built with a count, since the literal "\0" would convert to an empty string.
  // If both bytes scrambled to one value, unscrambling could not tell them apart.
  EXPECT_NE(zaloguj_kodovat("\xff"), zaloguj_kodovat(std::string(1, '\0')));  // the delimiter survives
}

TEST(ChangeLog, FieldsOfADelimitedLine) {
  const std::string line = "A˙B˙C";
  EXPECT_EQ(before_delimiter(line, 1), "A");
  EXPECT_EQ(before_delimiter(line, 2), "B");
  EXPECT_EQ(before_delimiter(line, 3), "C");
  // Two delimiters make three fields, numbered from 1. Asking for one past the last gives the
  // whole line back, not an empty text.
  EXPECT_EQ(before_delimiter(line, 4), line);
  // Without a delimiter the first field is empty, and the whole text comes only for number 2, so
  // an empty answer does not mean that the line itself is empty.
  EXPECT_EQ(before_delimiter("ABC", 1), "");
  EXPECT_EQ(before_delimiter("ABC", 2), "ABC");
}

TEST(ChangeLog, LogTextsAndLines) {
  // Numbers are right-aligned to 14 characters: 11 blanks and "2.5" here, 8 blanks and "1.2346"
  // below, where the fifth decimal is rounded away.
  EXPECT_EQ(zaloguj_e2c(Value(Decimal::from_text("2.5"))), std::string(11, ' ') + "2.5");
  EXPECT_EQ(zaloguj_e2c(Value(Decimal::from_text("1.23456"))), std::string(8, ' ') + "1.2346");
  EXPECT_EQ(zaloguj_e2c(Value(Date::ymd(2024, 3, 7))), "20240307");
  // An empty date keeps the eight characters of a real one as blanks, while a Value that holds
  // nothing gets a text of its own.
  EXPECT_EQ(zaloguj_e2c(Value(Date())), "        ");
  EXPECT_EQ(zaloguj_e2c(Value()), "-HODNOTA NEZNÁMÁ-");

  Record before, after;
  before.set("aspz", Value(Text("2SC 4411")));
  after.set("aspz", Value(Text("2SC 4411")));
  before.set("atachom", Value(Int{100}));
  after.set("atachom", Value(Text("100")));  // another kind: nothing
  ChangeLog log{"", "|", false};
  zaloguj_pole(log, before, after, "aspz", LogWhen::always);
  zaloguj_pole(log, before, after, "atachom", LogWhen::always);
  // LogWhen::always writes an unchanged field into the record but does not raise the flag. Only
  // aspz left a line: the old and new atachom read the same but are Int and Text, so they are not
  // compared as equal or logged.
  EXPECT_FALSE(log.lLogovat);
  EXPECT_EQ(log.cLogRecord, "ASPZ           |2SC 4411|2SC 4411\r\n");
  after.set("aspz", Value(Text("2SC 4412")));
  // Without LogWhen::always a real difference, 4411 against 4412, is what raises the flag.
  zaloguj_pole(log, before, after, "aspz");
  EXPECT_TRUE(log.lLogovat);
}

TEST(Lprtools, SmallUtilities) {
  EXPECT_EQ(bezdiakr("Žluťoučký kůň úpěl"), "Zlutoucky kun upel");
  // The list is read as pairs of a match and its result: 2 passes over (1, "a") and takes "b". A
  // last value without a partner is the default, and with no default the answer is an empty Value.
  EXPECT_EQ(ccase(Value(Int{2}), {Value(Int{1}), Value("a"), Value(Int{2}), Value("b")}), Value("b"));
  EXPECT_EQ(ccase(Value(Int{5}), {Value(Int{1}), Value("a"), Value("z")}), Value("z"));
  EXPECT_EQ(ccase(Value(Int{5}), {Value(Int{1}), Value("a")}), Value());
  EXPECT_EQ(AlltStr(Decimal::from_text("12.5")), "13");
  // The decimal comma is accepted and the trailing letter is ignored.
  EXPECT_EQ(ctoy("1,5x"), Decimal::from_text("1.5"));
  EXPECT_EQ(kamtoccp(ccptokam("Příliš žluťoučký")), "Příliš žluťoučký");
}

// Points the temporary folder, where the named mutexes keep their lock files, at a folder of
// the test while it lives, so that the files a test's names leave go with the folder.
class TemporaryFolderOfTest {
 public:
  explicit TemporaryFolderOfTest(const std::filesystem::path& folder) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* before = std::getenv("TMPDIR")) before_ = before;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderOfTest() {
    if (before_)
      ::setenv("TMPDIR", before_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  // A copy would restore the variable a second time, possibly in the middle of another test.
  TemporaryFolderOfTest(const TemporaryFolderOfTest&) = delete;
  TemporaryFolderOfTest& operator=(const TemporaryFolderOfTest&) = delete;

 private:
  // Empty when the variable was not set at all, which the destructor restores by unsetting it and
  // not by storing an empty text.
  std::optional<std::string> before_;
};

TEST(Lprtools, OnlyTheFirstProcessIsTheFirstInstance) {
  const test::TempFolder folder;
  // Declared after the folder and so destroyed before it: TMPDIR points elsewhere again by the
  // time the folder goes.
  const TemporaryFolderOfTest temporary(folder.path());
  // The process id keeps test runs that go on side by side from competing for one name.
  const std::string name = "dilna-test-" + std::to_string(::getpid());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  // The child must not leave this block, or it would carry on with the parent's tests and clean up
  // the parent's folder. It holds the name in pause() until SIGKILL ends it, which runs no
  // destructors.
  if (child == 0) {
    const char answer = FirstInstance(name) ? '1' : '0';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  // The read blocks until the child has asked for the name, so the parent's own attempt below
  // surely comes second and needs no waiting time.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');
  EXPECT_FALSE(FirstInstance(name));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(FirstInstance(name));  // the name dies with its owner
  // The call above made this process the owner, and asking again in the same process still counts
  // as a second instance.
  EXPECT_FALSE(FirstInstance(name));
}

TEST_F(SampleCompany, MailLinkGoesToTheShellAsOneArgument) {
  struct RecordingShell final : Shell {
    std::vector<ShellRequest> requests;
    void execute(const ShellRequest& request) override { requests.push_back(request); }
  } shell;
  // Blanks, quotes, an ampersand and a command substitution: the address must arrive unchanged in
  // the file field, with nothing split off into the parameters.
  const std::string address = "servis@horak.cz?subject=Zakázka & \"$(rm -rf /)\"";
  EXPECT_FALSE(StartEmail(context(), address));  // the station has no shell
  context().shell = &shell;
  EXPECT_TRUE(StartEmail(context(), address));
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].file, "mailto:" + address);
  EXPECT_EQ(shell.requests[0].verb, "open");
  EXPECT_EQ(shell.requests[0].parameters, "");
  EXPECT_EQ(shell.requests[0].window_mode, 1);
}

// Gives OKRC a row with just the two settings it is tested on, the rounding direction and the
// number of decimals.
Row settings_row(Table& settings, Int direction, Int decimals) {
  Row row = settings.append();
  settings.set(row, nastav::y_ncdz, direction);
  settings.set(row, nastav::y_ncds, decimals);
  return row;
}

class Procedures : public SampleCompany {};

TEST_F(Procedures, PriceRounding) {
  Table& settings = session.create_cursor("nastav", nastav::table);
  struct Case {
    Int direction, decimals;
    const char* amount;
    const char* expected;
  };
  // Direction 3 rounds away from zero, yet at one decimal a remainder of 0.001 is dropped while
  // 0.01 already lifts 10.01 to 10.1. Direction 4 cuts towards zero, so -12.7 gives -12. Direction
  // 1 rounds halves away from zero, and -1 decimals means tens: 125 becomes 130. With three
  // decimals asked for, 1.2345 keeps its fourth.
  const Case cases[] = {
      {3, 1, "10.001", "10.0"}, {3, 1, "10.01", "10.1"},    {3, 1, "-10.01", "-10.1"}, {4, 0, "12.7", "12"},
      {4, 0, "-12.7", "-12"},   {3, 3, "1.2345", "1.2345"}, {1, -1, "125", "130"},     {1, -1, "-125", "-130"},
  };
  for (const Case& c : cases) {
    const Row row = settings_row(settings, c.direction, c.decimals);
    EXPECT_EQ(OKRC(row, Decimal::from_text(c.amount)), Decimal::from_text(c.expected)) << c.amount;
  }
}

TEST_F(Procedures, HourlyRatesOnTheTwoCharacterGrid) {
  Table& rates = session.create_cursor("typsazby", typsazby::table);
  // The lists are codes of two characters each. "1B" also occurs inside "A1B2", but across the
  // codes A1 and B2; only "A1B21B" has it as a code, at offset 4. A plain substring search would
  // return 500 instead of 650.
  for (auto [list, rate] : {std::pair{"A1B2", 500}, std::pair{"A1B21B", 650}}) {
    Row r = rates.append();
    rates.set(r, typsazby::profese, 3);
    rates.set(r, typsazby::yy_rcc, list);
    rates.set(r, typsazby::yy_psc, Decimal(rate));
    rates.set(r, typsazby::yy_pmc, Decimal(rate + 100));
  }
  Table& positions = session.create_cursor("aopozice", aopozice::table);
  Row position = positions.append();
  positions.set(position, aopozice::bkods, 3);
  EXPECT_EQ(rates.order(), "");
  EXPECT_EQ(HOD_SAZBA(position, rates, "1B").bhodc, Decimal(650));
  EXPECT_EQ(rates.order(), "PROFESE");  // the search leaves the rate types in their order
  EXPECT_EQ(HOD_SAZBA(position, rates, "1B").bhodm, Decimal(750));
  // An empty code matches no rate and gives zero, although rates for this profese exist.
  EXPECT_EQ(HOD_SAZBA(position, rates, "").bhodc, Decimal());
  // No rate row has profese 99, and the position's own bhodc is the answer then.
  positions.set(position, aopozice::bkods, 99);
  positions.set(position, aopozice::bhodc, Decimal(420));
  EXPECT_EQ(HOD_SAZBA(position, rates, "1B").bhodc, Decimal(420));
}

TEST_F(Procedures, SubstituteChainsEndAtCycles) {
  app_serw goApp(context());
  context().goApp = &goApp;
  // A leftover error number shows that the call sets ierror itself: to the missing file here, and
  // back to 0 after the successful search below.
  goApp.ierror = 5;
  EXPECT_EQ(POCET_NAHRAD(context(), "A").count, -1);  // no table
  EXPECT_EQ(goApp.ierror, error_number::file_missing);
  EXPECT_EQ(recorded_errors().size(), 1u);
  Table& t = emptied("sklady/snahrady", snahrady::table, "make");
  // A, B and C form a ring, so the search from A must stop when C leads back to A. The row of X
  // points into the ring, but nothing leads to X, so it must not show up.
  for (auto [from, to, kind] : {std::tuple{"A", "B", 1}, {"B", "C", 10}, {"C", "A", 1}, {"X", "A", 2}}) {
    Row r = t.append();
    t.set(r, snahrady::sjkpov, from);
    t.set(r, snahrady::n_jkpon, to);
    t.set(r, snahrady::n_kodn, Int{kind});
  }
  session.close("make");
  const Substitutes s = POCET_NAHRAD(context(), "A");
  EXPECT_EQ(s.count, 2);
  // The list is one longer than the count, as the substitutes start at index 1. The size is
  // asserted because the next lines index into it.
  ASSERT_EQ(s.list.size(), 3U);
  EXPECT_EQ(s.list[1].part, "B");
  EXPECT_EQ(s.list[2].part, "C");
  EXPECT_EQ(s.list[2].level, 2);
  EXPECT_EQ(s.last, "C");
  EXPECT_EQ(goApp.ierror, 0);
  EXPECT_FALSE(session.is_open("SNAHRADY"));
}

TEST_F(Procedures, SupportLogRowsAndTheirErrorLines) {
  emptied("free/podpory", podpory::table, "make");
  session.close("make");
  host.tc.uzi_id = 14;
  podpory_zapis_log(context(), {"KX", 16, {}, "Seznam", CaughtError{1705, "Přístup odepřen", "opodpory", 12}, {}});
  Table& log = open("free/podpory", "look");
  const std::vector<Row> rows = log.all().all();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0][podpory::p_soubor], "KX");
  EXPECT_EQ(rows[0][podpory::p_vysledek], 0);
  EXPECT_EQ(rows[0][podpory::p_uzi_id], 14);
  // The error's message, program and line follow the caller's text, each on a line ended by CR LF.
  EXPECT_EQ(rows[0][podpory::p_popis], "Seznam\r\nE:  1705 - Přístup odepřen\r\nP:  opodpory\r\nL:  12\r\n");
}

// The missing field must undo the whole entry: no partial row stays in the table, no transaction
// stays open, and the error is recorded once.
TEST_F(Procedures, ASupportLogRowThatCannotBeWrittenWholeIsNotWritten) {
  // An older log without the station's name.
  static constexpr FieldInfo older_fields[] = {podpory::p_soubor, podpory::p_znacka, podpory::p_stat,
                                               podpory::p_aplik,  podpory::p_datcas, podpory::p_vysledek,
                                               podpory::p_popis,  podpory::p_uzi_id, podpory::p_uzi_jm,
                                               podpory::p_sta_id, podpory::p_jmenos};
  static constexpr TableDef older{"podpory", older_fields};
  host.tc.cfn_dataroot = (layout.root / "older").string() + "/";
  session.create(layout.root / "older/free/podpory", older, {.alias = "make"});
  session.close("make");
  podpory_zapis_log(context(), {"KX", 16, Int{1}, "Seznam", {}, {}});
  EXPECT_EQ(recorded_errors(), (std::vector<std::pair<int, bool>>{{error_number::field_missing, true}}));
  EXPECT_TRUE(session.open(layout.root / "older/free/podpory", {.alias = "look"}).all().all().empty());
  EXPECT_EQ(connections.level(), 0);
}

TEST_F(Procedures, HeadingsFallBackToTheAreasDefault) {
  EXPECT_EQ(dokl_nadp(context(), 1, "ZA", 101), "");  // no table
  emptied("servis/ciselnik/pop_dokl", pop_dokl::table, "make");
  session.close("make");
  host.texts.set("1061093", "Zakázkový list");
  EXPECT_EQ(dokl_nadp(context(), 1, "ZA", 101), "Zakázkový list");
  EXPECT_EQ(dokl_nadp(context(), 1, "ZA", 101, HeadingFallback::none), "");
  // The table was empty before the calls, so asking for a heading is not a pure read: it also
  // fills in rows.
  EXPECT_EQ(open("servis/ciselnik/pop_dokl", "look").all().all().size(), 11U);
}

TEST_F(Procedures, LockConflictsGetTheirOwnMessage) {
  host.texts.set("10631876", "Soubor používá jiný uživatel");
  // A lock error replaces the caller's text by the host's message; .record also writes the error
  // down, and one box is shown.
  EXPECT_EQ(hlaseni(context(), {.text = "Chyba", .error = CaughtError{1705, "", "", 0}, .record = true}),
            "Soubor používá jiný uživatel");
  ASSERT_EQ(host.ui.boxes().size(), 1U);
  EXPECT_EQ(recorded_errors(), (std::vector<std::pair<int, bool>>{{1705, true}}));

  host.texts.set("10631875", "Záznam používá jiný uživatel");
  // 109 and 130 get the message about a record, 108 the one about a file, like 1705 above. Any
  // other number, here 1, leaves the caller's text as it is.
  const std::pair<int, const char*> cases[] = {{109, "Záznam používá jiný uživatel"},
                                               {130, "Záznam používá jiný uživatel"},
                                               {108, "Soubor používá jiný uživatel"},
                                               {1, "Chyba"}};
  for (const auto& [number, shown] : cases)
    EXPECT_EQ(hlaseni(context(), {.text = "Chyba", .error = CaughtError{number, "", "", 0}, .quiet = true}), shown)
        << number;
  EXPECT_EQ(host.ui.boxes().size(), 1U);  // quiet: no further box
  // These calls did not ask for .record, so the single entry is still the one from the first call.
  EXPECT_EQ(recorded_errors().size(), 1U);
}

// A converter that writes a file, then fails or not.
class FileConverter final : public ReportPdfConverter {
 public:
  // The flags are read through the session's reference while it runs, so a test can switch them
  // between reports on one converter.
  bool fail_after_writing = false;
  bool raises_its_own = false;  // an exception of the standard library from the converter's code
  bool opens_no_session = false;
  Context* context = nullptr;                        // when set, the session notes which data session is current
  std::vector<const DataSession*> current_sessions;  // at each report run
  std::unique_ptr<PdfSession> open_session() override {
    if (opens_no_session) return nullptr;
    struct Session final : PdfSession {
      // A reference, not a copy: the converter has to outlive the sessions it opens.
      FileConverter& c;
      std::string out;
      explicit Session(FileConverter& converter) : c(converter) {}
      int set_parameters(const std::string& file, bool, std::string_view) override {
        out = file;
        return 0;
      }
      void set_permissions(const PdfPermissions&) override {}
      void set_passwords(std::string_view, std::string_view) override {}
      void set_document_info(std::string_view, std::string_view, std::string_view) override {}
      void process(const std::string&, Table*) override {
        // Noted during the run itself, since the caller's session may be current again once the
        // report is done.
        if (c.context != nullptr) c.current_sessions.push_back(c.context->data);
        io::write_file(out, "%PDF-1.4\n");
      }
      // Both failures come after process() has written the file, so a file on disk alone does not
      // prove a finished PDF.
      void finalize() override {
        if (c.fail_after_writing) fail(error_number::general, "the converter stopped");
        if (c.raises_its_own) throw std::runtime_error("the converter stopped");
      }
    };
    return std::make_unique<Session>(*this);
  }
};

TEST_F(Procedures, APdfAfterAnErrorIsNoPdf) {
  FileConverter converter;
  std::optional<CaughtError> error;
  EXPECT_EQ(vytvor_pdf(context(), "pokl.frx", {}, nullptr, error), "");  // no converter
  EXPECT_TRUE(error);
  host.context.modules.pdf_converter = &converter;
  std::filesystem::create_directories(layout.root / "temp");
  // The same optional serves all the calls; without the reset an error left from an earlier one
  // would pass for the result of the next.
  error.reset();
  const std::string made = vytvor_pdf(context(), "pokl.frx", {}, nullptr, error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(made.ends_with(".pdf"));
  // A second report in the same second gets a file of its own.
  const std::string second = vytvor_pdf(context(), "pokl.frx", {}, nullptr, error);
  EXPECT_NE(second, made);
  EXPECT_TRUE(second.ends_with(".pdf"));
  // The returned name goes through real_path before it is looked up on disk. The first file must
  // still be there after the second report.
  EXPECT_TRUE(io::exists(real_path(context(), made).string()));
  converter.fail_after_writing = true;
  EXPECT_EQ(vytvor_pdf(context(), "pokl.frx", {}, nullptr, error), "");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, error_number::general);
  converter.fail_after_writing = false;
  converter.raises_its_own = true;
  error.reset();
  // The starting text shows that the empty name really comes from the call.
  std::string failed = "not run";
  // An exception of the standard library must not escape; it comes back as a general error, like
  // the converter's own failure.
  EXPECT_NO_THROW(failed = vytvor_pdf(context(), "pokl.frx", {}, nullptr, error));
  EXPECT_EQ(failed, "");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, error_number::general);
  EXPECT_TRUE(recorded_errors().back().second);
  converter.raises_its_own = false;
  // A converter that opens no session is a failed creation.
  converter.opens_no_session = true;
  error.reset();
  // Earlier failures are recorded too, so only the growth by one belongs to this call.
  const std::size_t recorded_before = recorded_errors().size();
  EXPECT_EQ(vytvor_pdf(context(), "pokl.frx", {}, nullptr, error), "");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, error_number::class_missing);
  EXPECT_EQ(recorded_errors().size(), recorded_before + 1);
  EXPECT_TRUE(recorded_errors().back().second);  // without a dialog
}

TEST_F(Procedures, APdfRunsInTheGivenDataSessionAndGivesTheCallersBack) {
  FileConverter converter;
  converter.context = &host.context;
  host.context.modules.pdf_converter = &converter;
  std::filesystem::create_directories(layout.root / "temp");
  // A second data session on the same connections, with a cursor that the caller's session does
  // not have.
  DataSession other(connections);
  other.create_cursor("tisk", nastav::table);
  std::optional<CaughtError> error;
  EXPECT_TRUE(vytvor_pdf(context(), "pokl.frx", std::string("tisk"), &other, error).ends_with(".pdf"));
  EXPECT_FALSE(error);
  // A failure inside the converter gives the caller's session back too.
  converter.fail_after_writing = true;
  EXPECT_EQ(vytvor_pdf(context(), "pokl.frx", std::string("tisk"), &other, error), "");
  EXPECT_TRUE(error);
  // Two entries, because the failing run also reached process() before finalize() raised. Both saw
  // the given session as current, and the caller's is current again afterwards.
  EXPECT_EQ(converter.current_sessions, (std::vector<const DataSession*>{&other, &other}));
  EXPECT_EQ(context().data, &session);
}

}  // namespace
}  // namespace dilna::testing
