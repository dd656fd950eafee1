// The journal of an internal document. The detailed form posts only its cost rows and, on a tax
// document, its deposits and its VAT gathered on the header account; the summarised form posts
// a tax document in full like an invoice, and a non-tax document by its cost lines merged.
#include <algorithm>

#include "accounting/posting/posting.h"
#include "accounting/posting/posting_lines.h"
#include "accounting/posting/summary_rows.h"
#include "base/text.h"
#include "schema/invoices.h"

namespace dilna {

namespace {

struct InternalLines {
  const PostingBooks& books;
  const DocumentHeader& h;
  const PostingInputs& in;
  bool summarised;
  Journal& j;

  // The summarised form completes currency columns and, where asked, an empty pairing symbol
  // ("VYF" and the number) from the chart; the detailed form writes neither.
  void add(LedgerLine l, bool complete_pairing = false) {
    l.v_id = in.id_vozu;
    if (summarised) {
      l.currency = currency_of(books.chart, h, l.ucet, l.castka);
      if (complete_pairing && l.parov_sym.empty() && books.chart.open_item(l.ucet))
        l.parov_sym = h.subsystem + h.number;
    }
    j.lines.push_back(std::move(l));
  }

  LedgerLine of_row(const DocumentRow& r, Side side, const Decimal& amount, const std::string& account) const {
    return row_line(journal_shape(DocumentClass::internal), h, r, side, amount, account, in.id_vozu);
  }

  // A deposit row's three lines (`deposit_lines`). The credit keeps the row's pairing symbol,
  // and it and the VAT line are completed as every summarised line is; every line carries the
  // object's vehicle, and only the summarised form writes currency columns.
  void deposit(const DocumentRow& r) {
    std::optional<DepositLines> lines =
        deposit_lines(journal_shape(DocumentClass::internal), h, r, summarised, in.id_vozu, internal_deposit_lines);
    if (!lines) return;
    add(lines->credit, true);
    add(lines->debit);
    if (lines->vat) add(*lines->vat, true);
  }

  void cost(const DocumentRow& r) {
    if (r.cast_b_d == Decimal()) return;
    auto [debit, credit] =
        cost_row_lines(journal_shape(DocumentClass::internal), books.settings, h, r, Side::debit, in.id_vozu);
    if (debit.kalkul_vz.empty() && !summarised) debit.kalkul_vz = text::trim(in.xobecnykalkul);
    if (summarised) debit.parov_dat = r.parov_dat;
    add(debit);
    add(credit, true);
  }

  // Detailed form: the row's VAT joins the first debit on the header account and the first
  // credit on its VAT account with its code, or opens them.
  void gathered_vat(const DocumentRow& r) {
    auto debit = std::find_if(j.lines.begin(), j.lines.end(),
                              [&](const LedgerLine& l) { return l.strana == Side::debit && l.ucet == h.ucet; });
    if (debit != j.lines.end()) {
      debit->castka += r.cast_dph;
    } else {
      add({.strana = Side::debit,
           .castka = r.cast_dph,
           .ucet = h.ucet,
           .text = "zak č.: " + r.zakazka,
           .zavod = h.zavod,
           .stredisko = h.stredisko,
           .parov_sym = r.parov_sym});
    }
    auto credit = std::find_if(j.lines.begin(), j.lines.end(), [&](const LedgerLine& l) {
      return l.strana == Side::credit && l.ucet == r.ucet_dph && l.dph_kod == r.dph_kod;
    });
    if (credit != j.lines.end()) {
      credit->castka += r.cast_dph;
      credit->dan_zakl += r.cast_b_d;
      return;
    }
    LedgerLine l = of_row(r, Side::credit, r.cast_dph, r.ucet_dph);
    l.kalkul_vz.clear();
    l.dan_zakl = r.cast_b_d;
    l.dph_kod = r.dph_kod;
    l.dph_dat = h.dat_dane;
    l.duzp_dat = h.dat_zd_pl;
    add(l);
  }

  void detailed_row(const DocumentRow& r) {
    if (r.druh_radku == row_kind::deposit) return deposit(r);
    if (r.druh_radku == row_kind::cost) cost(r);
    if (h.tax_document() && !r.ucet_dph.empty()) gathered_vat(r);
  }

  // Only the summarised form has one; it carries the journal's own month.
  void receivable() {
    LedgerLine l = receivable_line(books.chart, h, in.id_vozu);
    l.dat_ucto = j.document.dat_ucto;
    if (books.chart.open_item(h.ucet)) l.parov_sym = h.number;
    j.lines.push_back(std::move(l));
  }

  void summary_row(const DocumentRow& r) {
    if (r.druh_radku == row_kind::deposit) return deposit(r);
    const std::string& k = r.druh_radku;
    const bool item = k == row_kind::item || k == row_kind::total_rounding || k == row_kind::vat_rounding || k == "C";
    if (k == row_kind::cost) {
      cost(r);
    } else if (item && r.cast_b_d != Decimal()) {
      LedgerLine l = of_row(r, Side::credit, r.cast_b_d, r.ucet_pol);
      l.parov_dat = r.parov_dat;
      add(l);
    }
    if (r.dph_kod.empty()) return;
    LedgerLine vat = of_row(r, Side::credit, r.cast_dph, r.ucet_dph);
    vat.kalkul_vz.clear();
    vat.dph_kod = r.dph_kod;
    vat.dph_dat = h.dat_dane;
    vat.dan_zakl = r.cast_b_d;
    vat.duzp_dat = h.dat_zd_pl;
    add(vat, true);
  }
};

// Non-tax summarised form: cost and counter lines merged by plant, centre, job order,
// account, side and pairing symbol.
void merged_cost_lines(InternalLines& lines, const std::vector<DocumentRow>& rows) {
  const PostingBooks& books = lines.books;
  std::vector<LedgerLine> merged;
  auto put = [&](LedgerLine l) {
    for (LedgerLine& m : merged)
      if (std::tie(m.zavod, m.stredisko, m.zakazka, m.ucet, m.strana, m.parov_sym, m.parov_dat) ==
          std::tie(l.zavod, l.stredisko, l.zakazka, l.ucet, l.strana, l.parov_sym, l.parov_dat)) {
        m.castka += l.castka;
        return;
      }
    if (l.parov_sym.empty() && books.chart.open_item(l.ucet)) {
      l.parov_sym = !l.zakazka.empty() ? l.zakazka : lines.h.number;
      l.parov_dat = Date();
    }
    merged.push_back(l);
  };
  for (const DocumentRow& r : rows) {
    if (r.druh_radku != row_kind::cost || r.cast_b_d == Decimal()) continue;
    LedgerLine debit{.strana = Side::debit,
                     .castka = r.cast_b_d,
                     .ucet = r.ucet_pol,
                     .text = r.pol_text,
                     .zavod = r.zavod,
                     .stredisko = r.stredisko,
                     .zakazka = r.zakazka,
                     .parov_sym = r.parov_sym};
    put(debit);
    debit.strana = Side::credit;
    debit.ucet = cost_credit_account(books.settings, r);
    put(debit);
  }
  for (LedgerLine& l : merged) {
    l.parov_dat = Date();
    l.v_id = lines.in.id_vozu;
    lines.j.lines.push_back(std::move(l));
  }
}

Int highest_application(const std::vector<DocumentRow>& rows) {
  Int highest = 0;
  for (const DocumentRow& r : rows) highest = std::max(highest, r.id_apl);
  return highest;
}

}  // namespace

Journal internal_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                         const PostingInputs& in, bool summarised, const JournalAuthor& author) {
  Journal j = journal_for(journal_shape(DocumentClass::internal), h, author);
  if (summarised) {
    // A header without an accounting date is dated to the first day of the current month.
    if (h.dat_ucto.empty()) j.document.dat_ucto = accounting_month(author.when.date());
    if (h.tax_document() && !h.dat_zd_pl.empty()) j.document.datum = h.dat_zd_pl;
    j.document.text = text::ltrim(h.zakazka + " " + h.naz_organ1);
  }
  InternalLines lines{books, h, in, summarised, j};
  if (rows.empty()) return j;
  if (!summarised) {
    for (const DocumentRow& r : rows) lines.detailed_row(r);
    return j;
  }
  if (!h.tax_document()) {
    merged_cost_lines(lines, rows);
    return j;
  }
  std::vector<DocumentRow> summary = summary_rows(books.settings, rows, internal_summary);
  name_summary_rows(summary, highest_application(rows), h, internal_summary);
  lines.receivable();
  for (const DocumentRow& r : summary) lines.summary_row(r);
  return j;
}

}  // namespace dilna
