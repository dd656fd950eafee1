/*
 * Writes a finished journal value into the two ledger tables and holds the small helpers for
 * sides, months and currency amounts. store_journal appends the document first, because the lines
 * that follow need the id its append returns. A line may carry its own month, source document and
 * number; where it has none, the journal's are stored.
 */
#include "accounting/posting/journal.h"

#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

std::string_view code_of(Side side) { return side == Side::debit ? side::debit : side::credit; }
Side opposite(Side side) { return side == Side::debit ? Side::credit : Side::debit; }

// Adds signed amounts, so a negative line lowers its side: debits of 100 and -20 give 80. A
// journal without lines totals zero on both sides and counts as balanced.
Decimal Journal::total(Side side) const {
  Decimal sum;
  for (const LedgerLine& line : lines)
    if (line.strana == side) sum += line.castka;
  return sum;
}

Date accounting_month(const Date& date) { return date.first_of_month(); }

Decimal in_currency(const Decimal& home_amount, const Decimal& rate, Int unit) {
  if (rate == Decimal()) return Decimal();
  // The rate is quoted for a number of currency units, so it is first brought to one: 250 at rate
  // 25 for unit 100 is 250 / 0.25 = 1000. Only the result is rounded.
  const Decimal per_unit = rate / Decimal(unit == 0 ? 1 : unit);
  return (home_amount / per_unit).money();
}

namespace {

// Each record is made whole and appended once: a blank row appended and then set field by
// field would pass every field through the buffer's bookkeeping.
Int append_document(Table& t, const JournalDocument& d) {
  Row row = t.blank();
  t.fill(row, uc_hlav::dat_ucto, d.dat_ucto);
  t.fill(row, uc_hlav::subsystem, d.subsystem);
  t.fill(row, uc_hlav::id_prv_d, d.id_prv_d);
  t.fill(row, uc_hlav::cis_dok, d.cis_dok);
  t.fill(row, uc_hlav::vin_kod, d.vin_kod);
  t.fill(row, uc_hlav::spz_kod, d.spz_kod);
  t.fill(row, uc_hlav::uctoval, d.uctoval);
  t.fill(row, uc_hlav::uzi_id, d.uzi_id);
  t.fill(row, uc_hlav::uzi_dat, d.uzi_dat);
  t.fill(row, uc_hlav::datum, d.datum);
  t.fill(row, uc_hlav::text, d.text);
  t.fill(row, uc_hlav::id_organ, d.id_organ);
  t.fill(row, uc_hlav::uzav_dph, Text{});  // empty, never null: un-posting reads a null mark as closed
  // The id is read from the row that append returns, as the row filled here was never given one.
  return t.append(row)[uc_hlav::id_uct];
}

// Older line tables lack the registration number, or hold it in a column of another kind.
bool holds_registration_number(const Table& lines) {
  for (const FieldInfo& f : lines.fields())
    if (f.name == uc_radky::evc_dok.name) return f.kind == FieldKind::text;
  return false;
}

void append_line(Table& t, const Journal& j, Int id_uct, const LedgerLine& l, bool with_evc) {
  Row row = t.blank();
  t.fill(row, uc_radky::id_uct, id_uct);
  // line_month is held apart from document.dat_ucto, and changing one leaves the other as it was;
  // a line that must follow a changed document month sets its own dat_ucto.
  t.fill(row, uc_radky::dat_ucto, l.dat_ucto.value_or(j.line_month));
  t.fill(row, uc_radky::datum, j.document.datum);
  t.fill(row, uc_radky::subsystem, j.document.subsystem);
  t.fill(row, uc_radky::id_prv_d, l.id_prv_d.value_or(j.document.id_prv_d));
  t.fill(row, uc_radky::cis_dok, l.cis_dok.value_or(j.document.cis_dok));
  t.fill(row, uc_radky::strana, Text(code_of(l.strana)));
  t.fill(row, uc_radky::castka, l.castka);
  t.fill(row, uc_radky::ucet, l.ucet);
  t.fill(row, uc_radky::text, l.text);
  t.fill(row, uc_radky::zavod, l.zavod);
  t.fill(row, uc_radky::stredisko, l.stredisko);
  t.fill(row, uc_radky::zakazka, l.zakazka);
  t.fill(row, uc_radky::kalkul_vz, l.kalkul_vz);
  t.fill(row, uc_radky::por_ext_dok, l.por_ext_dok);
  t.fill(row, uc_radky::por_na_dok, l.por_na_dok);
  t.fill(row, uc_radky::dph_kod, l.dph_kod);
  t.fill(row, uc_radky::dph_dat, l.dph_dat);
  t.fill(row, uc_radky::duzp_dat, l.duzp_dat);
  t.fill(row, uc_radky::dan_zakl, l.dan_zakl);
  t.fill(row, uc_radky::parov_sym, l.parov_sym);
  t.fill(row, uc_radky::parov_dat, l.parov_dat);
  // A line without currency leaves these four columns as the blank row has them.
  if (l.currency) {
    t.fill(row, uc_radky::mena, l.currency->mena);
    t.fill(row, uc_radky::kurz, l.currency->kurz);
    t.fill(row, uc_radky::jednotka, l.currency->jednotka);
    t.fill(row, uc_radky::castkacm, l.currency->castka_cm);
  }
  t.fill(row, uc_radky::v_id, l.v_id);
  if (with_evc && j.evc_dok) t.fill(row, uc_radky::evc_dok, *j.evc_dok);
  t.append(row);
}

}  // namespace

Int store_journal(LedgerTables& ledger, const Journal& journal) {
  const Int id_uct = append_document(ledger.uc_hlav, journal.document);
  // Looked up once per journal, since the answer depends on the table's columns and not on the
  // line.
  const bool with_evc = holds_registration_number(ledger.uc_radky);
  for (const LedgerLine& line : journal.lines) append_line(ledger.uc_radky, journal, id_uct, line, with_evc);
  return id_uct;
}

}  // namespace dilna
