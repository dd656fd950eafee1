/*
 * Turns a document's header and rows into ledger lines, reading the differences between document
 * classes from one constant JournalShape per class. The same shape goes into journal_for, which
 * starts the journal, and into the functions that build the lines of a row. row_line is the common
 * base: cost and deposit rows call it and then overwrite what differs. Lines are returned, not
 * added to the journal, and no state is kept between calls.
 */
#include "accounting/posting/posting_lines.h"

#include "accounting/posting/posting.h"
#include "schema/ledger.h"

namespace dilna {

namespace {

// The shapes store these as function pointers because the invoice's date depends on the header:
// dat_zd_pl on a tax document, dat_pr_od otherwise.
Date tax_point_or_issue(const DocumentHeader& h) { return h.tax_document() ? h.dat_zd_pl : h.dat_pr_od; }
Date issue_date(const DocumentHeader& h) { return h.dat_pr_od; }
Date document_date(const DocumentHeader& h) { return h.datum; }

const JournalShape invoice_shape{.subsystem = ledger_subsystem::issued_invoices,
                                 .accounting_date = &DocumentHeader::dat_ucto,
                                 .journal_date = tax_point_or_issue,
                                 .journal_text = &DocumentHeader::naz_organ1,
                                 .vehicle_of_header = true,
                                 .row_vat = RowVatData::tax_point,
                                 .row_pairing_date = false,
                                 .row_vehicle = true,
                                 .counter_row_reference = false};

const JournalShape cash_shape{.subsystem = ledger_subsystem::cash,
                              .accounting_date = &DocumentHeader::datum,
                              .journal_date = document_date,
                              .journal_text = &DocumentHeader::ucel,
                              .vehicle_of_header = false,
                              .row_vat = RowVatData::tax_date,
                              .row_pairing_date = true,
                              .row_vehicle = false,
                              .counter_row_reference = true};

// The null journal_text must be tested before it is followed; journal_for does so and writes an
// empty text.
const JournalShape internal_shape{.subsystem = ledger_subsystem::internal_documents,
                                  .accounting_date = &DocumentHeader::dat_ucto,
                                  .journal_date = issue_date,
                                  .journal_text = nullptr,
                                  .vehicle_of_header = true,
                                  .row_vat = RowVatData::none,
                                  .row_pairing_date = false,
                                  .row_vehicle = false,
                                  .counter_row_reference = false};

}  // namespace

const JournalShape& journal_shape(DocumentClass kind) {
  switch (kind) {
    case DocumentClass::cash:
      return cash_shape;
    case DocumentClass::internal:
      return internal_shape;
    case DocumentClass::invoice:
      break;
  }
  // The invoice case breaks to here, so a value outside the three enumerators would get the
  // invoice shape too.
  return invoice_shape;
}

Journal journal_for(const JournalShape& shape, const DocumentHeader& h, const JournalAuthor& author) {
  Journal j;
  // Set before the document below, which copies it as its dat_ucto, so the journal and its lines
  // share one month.
  j.line_month = posting_month(h.*shape.accounting_date);
  j.document = {.dat_ucto = j.line_month,
                .subsystem = std::string(shape.subsystem),
                .id_prv_d = h.id,
                .cis_dok = h.number,
                .vin_kod = shape.vehicle_of_header ? h.vin_kod : std::string(),
                .spz_kod = shape.vehicle_of_header ? h.spz_kod : std::string(),
                .uctoval = author.name,
                .uzi_id = author.id,
                .uzi_dat = author.when,
                .datum = shape.journal_date(h),
                .text = shape.journal_text ? h.*shape.journal_text : std::string(),
                .id_organ = h.id_organ};
  j.evc_dok = h.evc;
  return j;
}

// Amount and account are arguments rather than read from the row, because one row can give several
// lines: cost and counter, or deposit and VAT.
LedgerLine row_line(const JournalShape& shape, const DocumentHeader& h, const DocumentRow& r, Side side,
                    const Decimal& amount, const std::string& account, Int object_vehicle) {
  LedgerLine l{.strana = side,
               .castka = amount,
               .ucet = account,
               .text = r.pol_text,
               .zavod = r.zavod,
               .stredisko = r.stredisko,
               .zakazka = r.zakazka,
               .kalkul_vz = r.kalkul_vz,
               .por_ext_dok = r.id_radek,
               .por_na_dok = r.cis_radku,
               .parov_sym = r.parov_sym,
               .v_id = shape.row_vehicle ? r.v_id : object_vehicle};
  // Must stay above the return for RowVatData::none, or a shape without row VAT data could not
  // carry a pairing date.
  if (shape.row_pairing_date) l.parov_dat = r.parov_dat;
  if (shape.row_vat == RowVatData::none) return l;
  l.dph_kod = r.dph_kod;
  l.duzp_dat = shape.row_vat == RowVatData::tax_point ? h.dat_zd_pl : h.dat_dane;
  // The tax date needs a VAT code on the row, while duzp_dat above is set even without one.
  if (!r.dph_kod.empty()) l.dph_dat = h.dat_dane;
  return l;
}

// Both lines take cast_b_d on opposite sides, so the pair balances by itself whichever side the
// cost is on.
CostRowLines cost_row_lines(const JournalShape& shape, const PostingSettings& settings, const DocumentHeader& h,
                            const DocumentRow& r, Side cost_side, Int object_vehicle) {
  CostRowLines lines{.cost = row_line(shape, h, r, cost_side, r.cast_b_d, r.ucet_pol, object_vehicle),
                     .counter = row_line(shape, h, r, opposite(cost_side), r.cast_b_d, cost_credit_account(settings, r),
                                         object_vehicle)};
  lines.counter.kalkul_vz.clear();
  // Zero in both fields stands for no row reference; only a shape with counter_row_reference keeps
  // the values row_line wrote.
  if (!shape.counter_row_reference) lines.counter.por_ext_dok = lines.counter.por_na_dok = 0;
  return lines;
}

// The amount is base plus tax from the header, but the currency columns take the stated total
// cast_kc_z instead of converting that sum, so no rounding difference arises against the document.
LedgerLine receivable_line(const Chart& chart, const DocumentHeader& h, Int object_vehicle) {
  return {.strana = Side::debit,
          .castka = h.cast_cel + h.cast_dane,
          .ucet = h.ucet,
          .text = "VYFA č.: " + h.number,
          .zavod = h.zavod,
          .stredisko = h.stredisko,
          .currency = total_currency_of(chart, h, h.ucet),
          .v_id = object_vehicle};
}

std::optional<LineCurrency> currency_of(const Chart& chart, const DocumentHeader& h, const std::string& account,
                                        const Decimal& amount) {
  // chart.in_currency asks whether the account is held in a currency; the free in_currency below
  // converts the amount. An empty result means the line has no currency columns.
  if (h.mena.empty() || !chart.in_currency(account)) return std::nullopt;
  return LineCurrency{h.mena, h.kurz, h.jednotka, in_currency(amount, h.kurz, h.jednotka)};
}

std::optional<LineCurrency> total_currency_of(const Chart& chart, const DocumentHeader& h, const std::string& account) {
  if (h.mena.empty() || !chart.in_currency(account)) return std::nullopt;
  return LineCurrency{h.mena, h.kurz, h.jednotka, h.cast_kc_z};
}

std::string cost_credit_account(const PostingSettings& settings, const DocumentRow& r) {
  return credits_counter_account(settings, r.id_apl, r.druh_rad) ? r.ucet_pom : settings.ob_roz_vyr;
}

// Deposit amounts change sign on the way to the ledger: a row with cast_kc -1210, cast_b_d -1000
// and cast_dph -210 gives a credit of 1210, a debit of 1000 and a VAT debit of 210.
std::optional<DepositLines> deposit_lines(const JournalShape& shape, const DocumentHeader& h, const DocumentRow& r,
                                          bool summarised, Int object_vehicle, const DepositLineRules& rules) {
  // A zero base ends the row here even when it has a gross or VAT amount.
  if (r.cast_b_d == Decimal() || (rules.tax_documents_only && !h.tax_document())) return std::nullopt;
  const bool place = summarised || rules.header_place_in_detail;
  const std::string plant = place ? h.zavod : std::string();
  const std::string centre = place ? h.stredisko : std::string();
  DepositLines lines{.credit = {.strana = Side::credit,
                                .castka = -r.cast_kc,
                                .ucet = h.ucet,
                                .text = r.pol_text,
                                .zavod = plant,
                                .stredisko = centre,
                                .zakazka = rules.job_orders ? h.zakazka : std::string(),
                                .parov_sym = r.parov_sym,
                                .v_id = r.v_id},
                     .debit = row_line(shape, h, r, Side::debit, -r.cast_b_d, r.ucet_pol, object_vehicle)};
  LedgerLine& debit = lines.debit;
  // row_line filled in the row's own plant and centre; both are replaced, with empty texts when
  // the header's place is not wanted.
  debit.zavod = plant;
  debit.stredisko = centre;
  // Three outcomes: no job order, the header's in the summarised form, or in the detailed form the
  // row's own, left as row_line wrote it.
  if (!rules.job_orders)
    debit.zakazka.clear();
  else if (summarised)
    debit.zakazka = h.zakazka;
  // Applies whatever row_pairing_date says, since row_line copies the date only for shapes that
  // ask for it.
  if (summarised) debit.parov_dat = r.parov_dat;
  // The summarised form goes by the VAT code alone. The detailed form goes by the VAT account or
  // the rate, as the rules choose, so a row with a VAT account but rate 0 gets a VAT line only
  // under vat_line_for_account.
  const bool has_vat = summarised                   ? !r.dph_kod.empty()
                       : rules.vat_line_for_account ? !r.ucet_dph.empty()
                                                    : r.dph_proc != Decimal();
  if (!has_vat) return lines;
  // The copy is taken after the debit's place, job order and pairing date are settled, so it
  // inherits them; a line of its own starts again from the row.
  LedgerLine vat =
      rules.own_vat_line ? row_line(shape, h, r, Side::debit, -r.cast_dph, r.ucet_dph, object_vehicle) : debit;
  if (rules.own_vat_line) {
    vat.zavod = plant;
    vat.stredisko = centre;
    // row_line leaves this date out for a row without a VAT code, yet such a row can reach here
    // through its VAT account.
    vat.dph_dat = h.dat_dane;
  } else {
    vat.castka = -r.cast_dph;
    vat.ucet = r.ucet_dph;
    // Removes the pairing date that the copy brought over from the debit.
    vat.parov_dat = Date();
  }
  // Negated like the debit's amount, so base and VAT on this line have the same sign convention.
  vat.dan_zakl = -r.cast_b_d;
  lines.vat = std::move(vat);
  return lines;
}

}  // namespace dilna
