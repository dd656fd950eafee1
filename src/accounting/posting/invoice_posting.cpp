// The journal of an issued invoice, line by line or summarised. Both forms write the same
// lines from rows; the summarised form first merges like rows into summary rows, and differs
// in the pairing symbols, job orders and VAT lines as noted where it does.
#include <algorithm>

#include "accounting/foundation/settings_defaults.h"
#include "accounting/posting/posting.h"
#include "accounting/posting/posting_lines.h"
#include "accounting/posting/summary_rows.h"
#include "base/text.h"
#include "schema/invoices.h"

namespace dilna {

namespace {

struct InvoiceLines {
  const PostingBooks& books;
  const DocumentHeader& h;
  const PostingInputs& in;
  bool summarised;
  Journal& j;

  bool header_open_item() const { return books.chart.open_item(h.ucet); }

  void add(LedgerLine line, bool with_currency = true) {
    if (with_currency) line.currency = currency_of(books.chart, h, line.ucet, line.castka);
    j.lines.push_back(std::move(line));
  }

  LedgerLine of_row(const DocumentRow& r, Side side, const Decimal& amount, const std::string& account) const {
    return row_line(journal_shape(DocumentClass::invoice), h, r, side, amount, account, in.id_vozu);
  }

  void receivable() {
    LedgerLine l = receivable_line(books.chart, h, in.id_vozu);
    l.parov_sym = h.number;
    if (header_open_item() && !in.dod_faktura.empty() && books.settings.on(settings_switch::open_item_pairing))
      l.parov_sym = in.dod_faktura;
    if (summarised) {
      l.zakazka = h.zakazka;
      if (!header_open_item()) l.parov_sym.clear();
    }
    j.lines.push_back(std::move(l));
  }

  // The summarised form pairs a VAT line only on an open-item VAT account.
  std::string vat_pairing(const DocumentRow& r) const {
    if (!summarised) return r.parov_sym;
    if (!books.chart.open_item(r.ucet_dph)) return {};
    return r.parov_sym.empty() ? h.number : r.parov_sym;
  }

  // A deposit row's three lines (`deposit_lines`). The summarised form pairs the credit with the
  // number only on an open-item header account.
  void deposit(const DocumentRow& r) {
    std::optional<DepositLines> lines =
        deposit_lines(journal_shape(DocumentClass::invoice), h, r, summarised, in.id_vozu, invoice_deposit_lines);
    if (!lines) return;
    if (summarised) lines->credit.parov_sym = header_open_item() ? h.number : std::string();
    add(lines->credit);
    add(lines->debit);
    if (!lines->vat) return;
    lines->vat->parov_sym = vat_pairing(r);
    add(*lines->vat);
  }

  void cost(const DocumentRow& r) {
    if (r.cast_b_d == Decimal()) return;
    auto [debit, stock] =
        cost_row_lines(journal_shape(DocumentClass::invoice), books.settings, h, r, Side::debit, in.id_vozu);
    debit.parov_dat = r.parov_dat;
    add(debit);
    if (summarised && books.chart.open_item(stock.ucet) && r.parov_sym.empty())
      stock.parov_sym = !r.zakazka.empty() ? r.zakazka : !r.kalkul_vz.empty() ? r.kalkul_vz : h.number;
    add(stock);
  }

  void revenue(const DocumentRow& r) {
    if (r.cast_b_d == Decimal()) return;
    LedgerLine credit = of_row(r, Side::credit, r.cast_b_d, r.ucet_pol);
    credit.parov_dat = r.parov_dat;
    add(credit);
    if (r.druh_radku != row_kind::internal_order) return;
    LedgerLine order = credit;
    order.strana = Side::debit;
    order.ucet = r.ucet_pom;
    order.currency.reset();
    if (h.typ_fak == "I") {
      order.zavod = h.zavod;
      order.stredisko = h.stredisko;
    }
    add(order, summarised);  // only the summarised form gives it currency columns
  }

  void vat(const DocumentRow& r) {
    if (summarised ? r.dph_kod.empty() : r.ucet_dph.empty()) return;
    LedgerLine l = of_row(r, Side::credit, r.cast_dph, r.ucet_dph);
    l.kalkul_vz.clear();
    l.dan_zakl = r.cast_b_d;
    l.dph_dat = h.dat_dane;
    l.parov_sym = vat_pairing(r);
    add(l);
  }

  void row(const DocumentRow& r) {
    const std::string& kind = r.druh_radku;
    if (kind == row_kind::deposit) return deposit(r);
    if (kind == row_kind::cost) {
      cost(r);
    } else if (kind == row_kind::item || kind == row_kind::total_rounding || kind == row_kind::vat_rounding ||
               kind == "C" || kind == row_kind::internal_order) {
      revenue(r);
    }
    vat(r);
  }
};

// The invoice's application for the summary texts: that of its first row by row id that has one.
Int invoice_application(std::vector<DocumentRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id_radek < b.id_radek; });
  for (const DocumentRow& r : rows)
    if (r.id_apl > 0) return r.id_apl;
  return 0;
}

}  // namespace

Journal invoice_journal(const PostingBooks& books, const DocumentHeader& h, const std::vector<DocumentRow>& rows,
                        const PostingInputs& in, bool summarised, const JournalAuthor& author) {
  Journal j = journal_for(journal_shape(DocumentClass::invoice), h, author);
  if (rows.empty()) return j;
  InvoiceLines lines{books, h, in, summarised, j};
  lines.receivable();
  if (!summarised) {
    for (const DocumentRow& r : rows) lines.row(r);
    return j;
  }
  std::vector<DocumentRow> summary = summary_rows(books.settings, rows, invoice_summary);
  name_summary_rows(summary, invoice_application(rows), h, invoice_summary);
  for (const DocumentRow& r : summary) lines.row(r);
  return j;
}

}  // namespace dilna
