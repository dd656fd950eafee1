#pragma once
// A journal: one journal document and its ledger lines, built as a value by the posting of a
// document and then stored by one routine. Building and storing are apart so that a refused
// posting stores nothing and a test can read the journal line by line.
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

class Table;

// Which side of the ledger a line is on.
enum class Side { debit, credit };  // "M" and "D"
std::string_view code_of(Side side);
Side opposite(Side side);

// Currency columns of a line on an account held in a foreign currency.
struct LineCurrency {
  std::string mena;
  Decimal kurz;
  Int jednotka = 0;
  Decimal castka_cm;  // the amount in the currency
};

// One ledger line (uc_radky) before it is stored. The journal fields (id, number, date,
// subsystem) come from its journal when it is stored.
struct LedgerLine {
  Side strana = Side::debit;
  Decimal castka;
  std::string ucet;
  std::string text;
  std::string zavod;
  std::string stredisko;
  std::string zakazka;
  std::string kalkul_vz;
  Int por_ext_dok = 0;  // id of the source row
  Int por_na_dok = 0;   // row number of the source row
  std::string dph_kod;
  Date dph_dat;
  Date duzp_dat;
  Decimal dan_zakl;
  std::string parov_sym;
  Date parov_dat;
  std::optional<LineCurrency> currency;
  Int v_id = 0;
  std::optional<Date> dat_ucto;  // the journal's accounting month unless given
  std::optional<Int> id_prv_d;   // the journal's source document unless given
  std::optional<std::string> cis_dok;
};

// The journal document (uc_hlav) of one posted document.
struct JournalDocument {
  Date dat_ucto;  // accounting month
  std::string subsystem;
  Int id_prv_d = 0;
  std::string cis_dok;
  std::string vin_kod;
  std::string spz_kod;
  std::string uctoval;
  Int uzi_id = 0;
  DateTime uzi_dat;
  Date datum;
  std::string text;
  Int id_organ = 0;
};

struct Journal {
  JournalDocument document;
  std::vector<LedgerLine> lines;
  Date line_month;  // the accounting month that lines carry
  // Registration number copied into every line that the line table can hold it in; nothing
  // when the posting writes none.
  std::optional<std::string> evc_dok;

  Decimal total(Side side) const;
  bool balanced() const { return total(Side::debit) == total(Side::credit); }
};

// The ledger tables a journal is stored into.
struct LedgerTables {
  Table& uc_hlav;
  Table& uc_radky;
};

// Appends the journal document and its lines to the buffers; returns the journal's id.
Int store_journal(LedgerTables& ledger, const Journal& journal);

// The first day of the month of a date; the empty date stays empty.
Date accounting_month(const Date& date);

// An amount in home currency converted at a rate per unit, rounded to 2 decimals. A unit of 0
// counts as 1, and a rate of 0 gives 0, so that a stored header with missing values cannot
// stop a posting.
Decimal in_currency(const Decimal& home_amount, const Decimal& rate, Int unit);

}  // namespace dilna
