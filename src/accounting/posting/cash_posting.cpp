// The journal of a cash document, row by row or by groups of like rows. A receipt debits the
// desk; an expense (every direction but "P") credits it; every other line takes the opposite
// side, and a cost row debits its cost account on the desk's side.
#include <algorithm>
#include <map>
#include <tuple>

#include "accounting/foundation/settings_defaults.h"
#include "accounting/posting/posting.h"
#include "accounting/posting/posting_lines.h"
#include "accounting/posting/summary_rows.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"

namespace dilna {

namespace {

// A group of the summarised posting, and the fields that make its key.
struct CashGroup {
  DocumentRow row;  // key fields, sums and the greatest text, application, job number and rate
  bool cost = false;
};

using GroupKey = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string, std::string,
                            Int, std::string, Date>;

// The work table cuts its columns to their widths and its amounts to 2 decimals.
DocumentRow as_work_row(const PostingSettings& s, DocumentRow r) {
  r.zavod = text::left(r.zavod, 1);
  r.stredisko = text::left(r.stredisko, 9);
  r.zakazka = text::left(r.zakazka, 20);
  r.ucet_pol = text::left(r.ucet_pol, 9);
  r.ucet_pom = text::left(r.ucet_pom, 9);
  r.ucet_dph = text::left(r.ucet_dph, 9);
  r.dph_kod = text::left(r.dph_kod, 10);
  r.parov_sym = text::left(r.parov_sym, 20);
  r.pol_text = text::left(r.pol_text, 40);
  r.cast_b_d = r.cast_b_d.money();
  r.cast_dph = r.cast_dph.money();
  const bool workshop_material_cost =
      r.id_apl == application::workshop && r.druh_rad == 2 && r.cis_radku == reserved_row::cash_cost;
  if (workshop_material_cost && !s.on(settings_switch::workshop_cost_rows)) r.ucet_pom = s.ob_roz_vyr;
  return r;
}

GroupKey key_of(const DocumentRow& r) {
  return {r.zavod,    r.stredisko, r.zakazka,  r.ucet_pol,  r.ucet_pom,
          r.ucet_dph, r.dph_kod,   r.druh_rad, r.parov_sym, r.parov_dat};
}

// Ordinary groups in ascending key order, then cost groups likewise.
std::vector<CashGroup> cash_groups(const PostingSettings& s, const std::vector<DocumentRow>& rows) {
  std::map<GroupKey, CashGroup> ordinary, cost;
  for (const DocumentRow& original : rows) {
    const DocumentRow r = as_work_row(s, original);
    const bool is_cost = r.cis_radku == reserved_row::cash_cost;
    auto [it, fresh] = (is_cost ? cost : ordinary).try_emplace(key_of(r), CashGroup{r, is_cost});
    DocumentRow& g = it->second.row;
    if (fresh) {
      if (!is_cost) g.id_radek = 0, g.cis_radku = 0;
      continue;
    }
    g.cast_b_d += r.cast_b_d;
    g.cast_dph += r.cast_dph;
    g.pol_text = std::max(g.pol_text, r.pol_text);
    g.id_apl = std::max(g.id_apl, r.id_apl);
    g.kalkul_vz = std::max(g.kalkul_vz, r.kalkul_vz);
    g.dph_proc = std::max(g.dph_proc, r.dph_proc);
    if (is_cost) g.id_radek = std::max(g.id_radek, r.id_radek);
  }
  std::vector<CashGroup> groups;
  groups.reserve(ordinary.size() + cost.size());
  for (auto& [key, g] : ordinary) groups.push_back(g);
  for (auto& [key, g] : cost) groups.push_back(g);
  return groups;
}

void name_groups(std::vector<CashGroup>& groups, Int application, const DocumentHeader& h, bool older_copy) {
  for (CashGroup& g : groups) {
    if (application == application::workshop) {
      if (auto name = workshop_group_text(g.row.druh_rad, older_copy ? older_cash_group_texts : cash_group_texts))
        g.row.pol_text = *name;
    } else if (application == application::new_cars && g.cost) {
      g.row.pol_text = h.ucel;
    }
  }
}

struct CashLines {
  const PostingBooks& books;
  const DocumentHeader& h;
  const PostingInputs& in;
  bool summarised;
  Journal& j;
  std::string desk_plant, desk_centre;

  Side desk_side() const { return h.receipt() ? Side::debit : Side::credit; }
  Side row_side() const { return opposite(desk_side()); }

  // Only the summarised form writes currency columns.
  void add(LedgerLine l, bool with_currency = true) {
    l.v_id = in.id_vozu;
    if (summarised && with_currency) l.currency = currency_of(books.chart, h, l.ucet, l.castka);
    j.lines.push_back(std::move(l));
  }

  void desk(const std::vector<DocumentRow>& rows) {
    LedgerLine l{.strana = desk_side(),
                 .castka = h.cast_cel,
                 .ucet = h.ucet,
                 .text = "pokladní dok.: " + h.number,
                 .zavod = desk_plant,
                 .stredisko = desk_centre};
    // The summarised form pairs the desk only when it is an open-item account.
    if (!summarised || books.chart.open_item(h.ucet)) l.parov_sym = rows.front().parov_sym;
    if (summarised) l.currency = total_currency_of(books.chart, h, l.ucet);
    l.v_id = in.id_vozu;
    j.lines.push_back(std::move(l));
  }

  LedgerLine of_row(const DocumentRow& r, Side side, const Decimal& amount, const std::string& account) const {
    return row_line(journal_shape(DocumentClass::cash), h, r, side, amount, account, in.id_vozu);
  }

  std::string counter_pairing(const DocumentRow& r, const std::string& account) const {
    if (in.older_cash_copy) {
      if (!books.chart.open_item(account)) return r.parov_sym;
      return !r.zakazka.empty() ? r.zakazka : h.number;
    }
    const std::optional<Account> pom = books.chart.find(r.ucet_pom);
    if (pom && !pom->open_item) return {};
    return !r.parov_sym.empty() ? r.parov_sym : !r.zakazka.empty() ? r.zakazka : h.number;
  }

  void cost(const DocumentRow& r) {
    if (r.cast_b_d == Decimal()) return;
    auto [cost, counter] =
        cost_row_lines(journal_shape(DocumentClass::cash), books.settings, h, r, desk_side(), in.id_vozu);
    add(cost);
    if (summarised) {
      counter.parov_sym = counter_pairing(r, counter.ucet);
      if (in.older_cash_copy && books.chart.open_item(counter.ucet)) counter.parov_dat = Date();
    }
    add(counter, false);
  }

  void item(const DocumentRow& r) {
    if (r.cast_b_d != Decimal()) add(of_row(r, row_side(), r.cast_b_d, r.ucet_pol));
    if (!h.tax_document() || r.ucet_dph.empty()) return;
    LedgerLine vat = of_row(r, row_side(), r.cast_dph, r.ucet_dph);
    vat.dan_zakl = r.cast_b_d;
    vat.dph_dat = accounting_month(h.dat_dane);
    vat.kalkul_vz.clear();
    if (summarised) vat.parov_dat = Date();
    add(vat);
  }

  void row(const DocumentRow& r) { r.cis_radku == reserved_row::cash_cost ? cost(r) : item(r); }

  // The difference between the desk's amount and the currency amount at the bank rate, which
  // the open item of the paid document and an exchange-result account take up.
  void exchange_difference() {
    if (h.kurz_ban == Decimal()) return;
    const Decimal difference = h.cast_cel - (h.cast_kc_z * h.kurz_ban).money();
    const bool below = difference < Decimal();
    const Decimal amount = below ? -difference : difference;
    std::optional<Side> first;
    if (h.druh_platby == "P") first = below ? Side::credit : Side::debit;
    if (h.druh_platby == "V") first = below ? Side::debit : Side::credit;
    if (first) {
      const bool loss = (h.druh_platby == "P") == below;
      const std::string text = text::trim(books.settings.ob_dorov_tx) + " Aktivní" + "[" +
                               text::trim(in.paid_item_subsystem) + h.varib_sym + "]";
      LedgerLine l{.strana = *first,
                   .castka = amount,
                   .ucet = text::trim(in.paid_item_account),
                   .text = text,
                   .zavod = desk_plant,
                   .stredisko = desk_centre,
                   .por_ext_dok = h.id,
                   .por_na_dok = h.cis_radek,
                   .v_id = in.id_vozu};
      if (in.older_cash_copy) l.duzp_dat = h.dat_dane;
      j.lines.push_back(l);
      l.strana = opposite(*first);
      l.ucet = loss ? books.settings.ob_dorov_cm1 : books.settings.ob_dorov_cm;
      j.lines.push_back(l);
    }
    // A holder without the pairing operation still gets its lines.
    if (in.sparovat_kurz_rozdil) in.sparovat_kurz_rozdil(difference);
  }
};

}  // namespace

Journal cash_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                     const PostingInputs& in, bool summarised, const JournalAuthor& author) {
  Journal j = journal_for(journal_shape(DocumentClass::cash), h, author);
  // The older summarised copy writes no registration number.
  if (summarised && in.older_cash_copy) j.evc_dok.reset();
  CashLines lines{books, h, in, summarised, j};
  const CodeList desks = books.list(code_list::cash_desks);
  if (auto desk = desks.code_beginning(h.ucet)) {
    lines.desk_plant = value_of(*desk, ci_polo::hod4);
    lines.desk_centre = value_of(*desk, ci_polo::hod5);
  }
  if (!summarised) {
    if (rows.empty()) return j;
    lines.desk(rows);
    for (const DocumentRow& r : rows) lines.row(r);
    return j;
  }
  std::vector<CashGroup> groups = cash_groups(books.settings, rows);
  name_groups(groups, in.id_aplikace, h, in.older_cash_copy);
  if (!groups.empty()) {
    lines.desk(rows);
    for (const CashGroup& g : groups) lines.row(g.row);
  }
  lines.exchange_difference();
  return j;
}

}  // namespace dilna
