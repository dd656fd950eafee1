#include "accounting/foundation/closing_check.h"

#include <algorithm>
#include <map>

#include "accounting/foundation/code_lists.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

constexpr std::string_view check_tables[] = {uc_radky::table.name, uc_hlav::table.name, fi_hlav::table.name,
                                             uc_osno::table.name,  ci_polo::table.name, fi_plat::table.name,
                                             uc_uzav::table.name};

// The rows of a table in the period's month through its accounting-date key, or every row
// without a period; in the table's order either way.
std::vector<Row> rows_of(const Table& table, const Tag& by_date, const std::optional<Date>& period) {
  std::vector<Row> rows;
  if (!period) return table.all().all();
  for (Date day = period->first_of_month(); day <= period->last_of_month(); day = day.plus_days(1))
    for (const Row& row : table.find(by_date, day)) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.recno() < b.recno(); });
  return rows;
}

// The findings of one run, in the host's language.
class Protocol {
 public:
  explicit Protocol(const Texts& texts) : texts_(texts) {}
  Text key(std::string_view k) const { return texts_.PS(k); }
  void add(const Text& finding) { text_ += finding + "\r"; }
  // "<NUV137><document> [<subsystem><NUV138><date><what>"
  void journal(const std::optional<Row>& header, std::string_view what_key, const Text& what = {}) {
    const Text number = header ? text::trim((*header)[uc_hlav::cis_dok]) : Text{};
    const Text subsystem = header ? text::trim((*header)[uc_hlav::subsystem]) : Text{};
    const Text date = header ? (*header)[uc_hlav::datum].dmy() : Text{};
    add(key("NUV137") + number + " [" + subsystem + key("NUV138") + date + key(what_key) + what);
  }
  const Text& text() const { return text_; }

 private:
  const Texts& texts_;
  Text text_;
};

// What the checks of one run share.
struct ClosingRun {
  DataSession& data;
  const std::optional<Date>& period;
  const Table& lines;
  const Table& journals;
  Protocol protocol;
  Int& finding;  // the gravest finding so far
  std::vector<Row> period_lines;

  void raise(Int level) { finding = std::max(finding, level); }
};

// Every line names an account, cost centre and plant of their lists.
void check_line_dimensions(ClosingRun& run) {
  const Table& chart = run.data.table(uc_osno::table.name);
  const Table& code_lists = run.data.table(ci_polo::table.name);
  for (const Row& line : run.period_lines) {
    const std::optional<Row> header = run.journals.first(uc_hlav::ID_UCT, line[uc_radky::id_uct]);
    if (!chart.first(uc_osno::CISLO_UC, Text(line[uc_radky::ucet]))) {
      run.protocol.journal(header, "NUV139", text::trim(line[uc_radky::ucet]) + ".");
      run.raise(closing_finding::critical);
    }
    const Text centre = text::trim(line[uc_radky::stredisko]);
    if (!code_list_row(code_lists, code_list::cost_centres, centre)) {
      run.protocol.journal(header, "NUV141", centre + ".");
      run.raise(closing_finding::critical);
    }
    const Text plant = text::trim(line[uc_radky::zavod]);
    if (!code_list_row(code_lists, code_list::plants, plant)) {
      run.protocol.journal(header, "NUV142", plant + ".");
      run.raise(closing_finding::critical);
    }
  }
}

// Every journal of the period balances, credit against debit, exactly.
void check_journal_balances(ClosingRun& run) {
  for (const Row& journal : rows_of(run.journals, uc_hlav::DAT_UCTO, run.period)) {
    Decimal credit, debit;
    for (const Row& line : run.lines.find(uc_radky::ID_UCT, journal[uc_hlav::id_uct])) {
      const Text side = text::trim(line[uc_radky::strana]);
      if (side == "D") credit += line[uc_radky::castka];
      if (side == "M") debit += line[uc_radky::castka];
    }
    if (credit != debit) {
      run.protocol.journal(journal, "NUV143");
      run.raise(closing_finding::minor);
    }
  }
}

// No line without its journal.
void check_lines_have_journals(ClosingRun& run) {
  Protocol& protocol = run.protocol;
  for (const Row& line : run.period_lines)
    if (!run.journals.first(uc_hlav::ID_UCT, line[uc_radky::id_uct])) {
      protocol.add(protocol.key("NUV144") + std::to_string(line[uc_radky::id_radek]) + " [" +
                   text::trim(line[uc_radky::subsystem]) + protocol.key("NUV145"));
      run.raise(closing_finding::minor);
    }
}

// The documents of the period that are not posted: issued, then received invoices, then cash.
void check_documents_posted(ClosingRun& run) {
  Protocol& protocol = run.protocol;
  const std::vector<Row> invoices = rows_of(run.data.table(fi_hlav::table.name), fi_hlav::DAT_UCTO, run.period);
  for (const auto& [subsystem, number_key, end_key] :
       {std::tuple{ledger_subsystem::issued_invoices, "NUV146", "NUV147"},
        std::tuple{ledger_subsystem::received_invoices, "NUV148", "NUV149"}})
    for (const Row& invoice : invoices)
      if (text::equal_trimmed(invoice[fi_hlav::subsystem], subsystem) && !invoice[fi_hlav::zauctovano]) {
        protocol.add(protocol.key(number_key) + text::trim(invoice[fi_hlav::cis_fak]) + protocol.key(end_key));
        run.raise(closing_finding::minor);
      }
  for (const Row& document : rows_of(run.data.table(fi_plat::table.name), fi_plat::DAT_UCTO, run.period))
    if (text::equal_trimmed(document[fi_plat::subsystem], ledger_subsystem::cash) && !document[fi_plat::zauctovano]) {
      protocol.add(protocol.key("NUV150") + text::trim(document[fi_plat::cis_doklad]) + protocol.key("NUV149"));
      run.raise(closing_finding::minor);
    }
}

// The protocol is added to the closing record of the period; without a period there is none
// to write to.
void record_protocol(ClosingRun& run, bool year_end) {
  if (!run.period) return;
  Table& closings = run.data.table(uc_uzav::table.name);
  const Date record_date = year_end ? Date::ymd(run.period->year(), 12, 31) : run.period->first_of_month();
  if (std::optional<Row> closing = closings.first(uc_uzav::DAT_UCTO, record_date))
    closings.set(*closing, uc_uzav::protokol, Text((*closing)[uc_uzav::protokol]) + run.protocol.text());
}

}  // namespace

void uzaverka_kontrola::open_tables() {
  tables_.emplace(context_);
  for (std::string_view name : check_tables) tables_->open(name);
}

bool uzaverka_kontrola::_otevritab() {
  try {
    open_tables();
  } catch (const Error& error) {
    tables_->record("uzaverka_kontrola", error);
    return false;
  }
  return true;
}

void uzaverka_kontrola::_zavritab() {
  if (!tables_) return;
  tables_->close_own();
  tables_->close_database();
  tables_.reset();
}

Int uzaverka_kontrola::run_kontrola(std::optional<Date> ucetni_obdobi, bool rocni_uzav) {
  _lChyba = closing_finding::none;
  if (ucetni_obdobi && ucetni_obdobi->empty()) ucetni_obdobi.reset();
  // A check that could not read its tables has found nothing, and 0 would tell the host that
  // the period may be closed: the error goes to the host instead.
  try {
    open_tables();
  } catch (...) {
    _zavritab();
    throw;
  }
  DataSession& data = *context_.data;
  ClosingRun run{.data = data,
                 .period = ucetni_obdobi,
                 .lines = data.table(uc_radky::table.name),
                 .journals = data.table(uc_hlav::table.name),
                 .protocol = Protocol(context_.goLn),
                 .finding = _lChyba};
  run.protocol.add(run.protocol.key("NUV136"));
  run.period_lines = rows_of(run.lines, uc_radky::DAT_UCTO, ucetni_obdobi);
  check_line_dimensions(run);
  check_journal_balances(run);
  check_lines_have_journals(run);
  check_documents_posted(run);
  run.protocol.add("");
  record_protocol(run, rocni_uzav);
  _zavritab();
  return _lChyba;
}

}  // namespace dilna
