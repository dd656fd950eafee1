#pragma once
// What a posting reads besides its document: the accounting switches, the chart of accounts,
// the closed months and the code lists that the checks and the lines use.
#include <optional>
#include <string>
#include <string_view>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/gated_reads.h"
#include "base/date.h"
#include "base/value.h"
#include "tables/row.h"

namespace dilna {

class Table;

// The switches of the accounting settings record (uc_nast) that posting reads. 1 means yes.
struct PostingSettings {
  Int ob_kon_exp = 2;                  // strict checks
  Int ob_zauctovani = 2;               // automatic posting
  Int ob_suma_exp = 2;                 // summarised posting
  std::string ob_roz_vyr = "121000";   // work-in-progress account
  std::string ob_dorov_tx;             // one-character switches by position; also a line text
  std::string ob_dorov_cm = "640000";  // exchange gains
  std::string ob_dorov_cm1;            // exchange losses
  Int uc_ipar1 = 0;                    // bit switches

  static PostingSettings from(const Row& uc_nast);
  // Position `n` (from 1) of ob_dorov_tx is "A".
  bool on(int position) const;
  bool bit(int number) const { return (uc_ipar1 >> number) & 1; }
  bool automatic() const { return ob_kon_exp == 1 && ob_zauctovani == 1; }
  bool summarised() const { return ob_suma_exp == 1; }
};

// Whether a cost row is credited to its own counter account rather than to work in progress:
// workshop subcontracting always, and per application when its switch says so.
bool credits_counter_account(const PostingSettings& settings, Int id_apl, Int druh_rad);

// An account of the chart (uc_osno).
struct Account {
  std::string number;
  bool open_for_posting = true;
  bool needs_centre = false;
  bool open_item = false;  // saldo S or F: lines on it get a pairing symbol
  bool in_currency = false;
};

class Chart {
 public:
  // With `reads`, an account is read once for as long as they keep it.
  explicit Chart(const Table& uc_osno, GatedReads* reads = nullptr) : uc_osno_(&uc_osno), reads_(reads) {}
  std::optional<Account> find(std::string_view number) const;
  bool open_item(std::string_view number) const;
  bool in_currency(std::string_view number) const;

 private:
  const Table* uc_osno_;
  GatedReads* reads_;
};

// The tables a posting reads.
struct PostingBooks {
  PostingSettings settings;
  Chart chart;
  const Table& stav_sys;
  const Table& ci_polo;
  GatedReads* reads = nullptr;  // with them a code list is read once for as long as they keep it

  // The day in the last closed month of a ledger subsystem, when one is recorded.
  std::optional<Date> closed_month(std::string_view subsystem) const;
  CodeList list(Int number) const {
    return reads ? in_stored_order(*reads->code_list(ci_polo, number)) : read_code_list(ci_polo, number);
  }
};

// Whether an item kind is material as the invoice and cash document count it (2, 80 to
// `last_other`, 20000 to 29999).
bool is_material_kind(Int kind, Int last_other = 98);
bool is_labour_kind(Int kind);  // 1, 50 to 79, 10000 to 19999 as summary texts count it

}  // namespace dilna
