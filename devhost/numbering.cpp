/*
 * Hands out document numbers from series kept in the host's tables. A request adds one to the
 * larger of the stored counter and the last number this object took, and formats the result; taken
 * numbers stay in memory until ulozcisla, or CisloDokladu itself, writes them to the counters. The
 * write gate is held from the first number taken until that writing. Answers queued in the script
 * go before all this and touch neither counters nor gate.
 */
#include "devhost/numbering.h"

#include <fmt/format.h>

#include <utility>

#include "devhost/host_tables.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {

// No value means that nothing is scripted, and the caller goes on to the real series.
std::optional<ScriptedNumber> NumberingScript::next() {
  if (answers_.empty()) return std::nullopt;
  ScriptedNumber answer = answers_.front();
  answers_.pop_front();
  return answer;
}

// Reads the flag and clears it in one step, so one request for a failure fails one confirmation.
bool NumberingScript::take_confirmation_failure() { return std::exchange(fail_confirmation_, false); }

namespace {

struct Series {
  std::string prefix;
  // The least width of the running number: shorter ones are filled with zeros, longer ones are not
  // cut.
  int digits = 5;
  bool yearly = false;
};

// A series and year whose running numbers count together.
struct CounterKey {
  Int series = 0;
  // 0 for a series that is not yearly, so that its numbers run on across the years.
  int year = 0;
  friend auto operator<=>(const CounterKey&, const CounterKey&) = default;
};

class Numbering final : public DocumentNumbering {
 public:
  Numbering(Installation& installation, const InstallationLayout& layout, DataSession& session, const Clock& clock,
            NumberingScript& script, const SeriesNumbering::Confirmation& confirmation)
      : installation_(installation),
        layout_(layout),
        session_(session),
        clock_(clock),
        script_(script),
        confirmation_(confirmation) {}

  void NoveCislo(Int series_id, int request, const Date& date, NumberResult& result) override {
    result = give(series_id, request, date.empty() ? clock_.local_now().date() : date);
  }

  void CisloDokladu(Int series_id, int request, NumberResult& result) override {
    result = give(series_id, request, clock_.local_now().date());
    // A job-order number is never confirmed by its caller, so it is consumed at once.
    if (result.ok() && request == number_request::take && !is_retry_number(result.cCisloDokladu)) store_taken();
  }

  // A scripted failure returns before anything is written, so the taken numbers and the gate stay
  // with the object. Otherwise the counters are written first, and then the host's own step, if
  // one is set, decides the result.
  bool ulozcisla() override {
    if (script_.take_confirmation_failure()) return false;
    store_taken();
    return !confirmation_ || confirmation_(last_number_);
  }

 private:
  NumberResult give(Int series_id, int request, const Date& date) {
    if (auto scripted = script_.next()) return scripted_answer(*scripted);
    // Under the gate nobody else can take or confirm a number of this installation, so the
    // stored counter and what this object took are the whole truth.
    if (request == number_request::take && !gate_) gate_.emplace(installation_.gate());
    const std::optional<Series> series = find_series(series_id);
    if (!series) return {0, "", fmt::format("Číselná řada {} neexistuje.", series_id)};
    const CounterKey key{series_id, series->yearly ? date.year() : 0};
    // With 41 stored and 43 taken but not yet written, the next is 44. A series without a counter
    // row starts at 1.
    const Int next = std::max(stored_last(key), taken_last(key)) + 1;
    const std::string number = format(*series, key, next);
    // A request that does not take leaves no trace, so the same number can be given again.
    if (request != number_request::take) return {1, number, ""};
    taken_[key] = next;
    last_number_ = number;
    return {1, number, ""};
  }

  NumberResult scripted_answer(const ScriptedNumber& scripted) {
    switch (scripted.kind) {
      case ScriptedNumber::Kind::retry:
        return {1, "?????", ""};
      case ScriptedNumber::Kind::duplicate:
        return {1, last_number_, ""};
      case ScriptedNumber::Kind::failure:
        break;
    }
    return {0, "", scripted.message};
  }

  static std::string format(const Series& series, const CounterKey& key, Int running) {
    const std::string year = series.yearly ? fmt::format("{:02}", key.year % 100) : "";
    // Prefix "FA", 5 digits, yearly, year 2024 and running number 7 give "FA2400007".
    return fmt::format("{}{}{:0{}}", series.prefix, year, running, series.digits);
  }

  Table& table(const TableDef& def, const char* alias) {
    // A table that this session already has open under the alias is used again instead of being
    // opened for each request.
    if (Table* open = session_.find(alias)) return *open;
    return session_.open(layout_.host_table(def), {.alias = alias});
  }

  std::optional<Series> find_series(Int series_id) {
    const std::optional<Row> row = table(doklrady::table, "dh_doklrady").first(doklrady::ID_RADY, series_id);
    if (!row) return std::nullopt;
    return Series{row->operator[](doklrady::predpona), static_cast<int>(row->operator[](doklrady::delka)),
                  row->operator[](doklrady::rocni)};
  }

  Int stored_last(const CounterKey& key) {
    const std::optional<Row> row =
        table(doklcit::table, "dh_doklcit").first(doklcit::RADA_ROK, key.series, Int{key.year});
    return row ? (*row)[doklcit::posledni] : 0;
  }

  Int taken_last(const CounterKey& key) const {
    auto it = taken_.find(key);
    return it == taken_.end() ? 0 : it->second;
  }

  // Writes the taken numbers as the counters' last numbers. Inside the caller's transaction
  // the write stays part of it; a rollback gives the numbers back.
  void store_taken() {
    Table& counters = table(doklcit::table, "dh_doklcit");
    for (const auto& [key, last] : taken_) {
      std::optional<Row> row = counters.first(doklcit::RADA_ROK, key.series, Int{key.year});
      if (!row) {
        row = counters.append();
        counters.set(*row, doklcit::id_rady, key.series);
        counters.set(*row, doklcit::rok, Int{key.year});
      }
      // A counter is only ever raised, so a stored number that is already higher stays.
      if ((*row)[doklcit::posledni] < last) counters.set(*row, doklcit::posledni, last);
    }
    counters.commit();
    // From here on the stored counters alone tell the last number, and a further call has nothing
    // left to write.
    taken_.clear();
    gate_.reset();
  }

  Installation& installation_;
  const InstallationLayout& layout_;
  DataSession& session_;
  const Clock& clock_;
  NumberingScript& script_;
  const SeriesNumbering::Confirmation& confirmation_;
  std::optional<WriteGate::Hold> gate_;
  std::map<CounterKey, Int> taken_;
  std::string last_number_;
};

}  // namespace

// The object keeps references to the session and to this service's members, so both must outlive
// it. A confirmation step set later also applies to objects already made.
std::unique_ptr<DocumentNumbering> SeriesNumbering::DoklRady_Cislovac(DataSession& session) {
  return std::make_unique<Numbering>(*installation_, layout_, session, clock_, script_, confirmation_);
}

}  // namespace dilna::devhost
