/*
 * Runs the bill of one stored order and writes it as fixed-width text. print_bill opens the
 * tables, finds the order and gives run_bill a callback, and all printing happens in that
 * callback, where the order's state is at hand. The rows of REKAPITU come first, then the agreed
 * lines of REKAPISMLC if the order has a contract price, then the totals from the state. The
 * helpers calculate no prices, apart from converting the final price to a foreign currency.
 */
#include "devhost/bill_print.h"

#include <optional>
#include <ostream>

#include "devhost/order_bill.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/cuszakazka.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {

namespace {

namespace b = rekapitu;

// Two decimals, right-aligned in 12 columns. The bill lines put 72 columns before it, for example
// 2 + 14 + 36 + 14 + 6, so a changed width must be made up for elsewhere in its line.
Text amount(const Decimal& value) { return text::padded_left(value.to_string(2), 12); }

// One bill line: what it is and what it costs.
void print_line(std::ostream& out, const Row& row) {
  // `nadpis` and `kod` together choose the layout, and the order of the branches matters: a row
  // with nadpis 1 prints as a heading whatever its kod. A row that fits no branch prints nothing,
  // for example kod 17 with nadpis 0, which print_contract_price handles.
  const Int kod = row[b::kod], nadpis = row[b::nadpis];
  const Text ctext = text::rtrim(row[b::ctext]);
  if (nadpis == 1) {
    out << "\n" << ctext << "\n";
  } else if (nadpis == 0 && (kod == 3 || kod == 4 || kod == 5 || kod == 6)) {
    // Kod 3 keeps its code, quantity and name in other fields than kod 4, 5 and 6 do, so the three
    // choices here must stay in step.
    const Text code = kod == 3 ? Text(row[b::bpol]) : Text(row[b::sjkpov]);
    const Text quantity = kod == 3 ? row[b::bskut].to_string() + " " + text::trim(row[b::cmj])
                                   : row[b::spocet].to_string() + " " + text::trim(row[b::cmj]);
    const Text name = kod == 3 ? Text(row[b::btext1]) : Text(row[b::stext1]);
    out << "  " << text::padded(code, 14) << text::padded(name, 36) << text::padded_left(quantity, 14)
        << text::padded_left(row[b::cdph].to_string(0) + " %", 6) << amount(row[b::ccena]) << "\n";
  } else if (nadpis == 0 && kod == 15) {
    out << "  " << text::padded(ctext, 64) << text::padded_left(row[b::cdph].to_string(0) + " %", 6)
        << amount(row[b::ccena]) << "\n";
  } else if (nadpis == 4) {
    out << "  " << text::padded("Celkem za oddíl", 70) << amount(row[b::ccena]) << "\n";
  } else if (nadpis == 6) {
    out << "  " << text::padded("Z toho sleva", 70) << amount(row[b::ccena]) << "\n";
  } else if (kod == 10 && !ctext.empty()) {
    // A text line without a price gets an empty amount instead of 0.00.
    out << "  " << text::padded(ctext, 70) << (row[b::ccena].is_zero() ? "" : amount(row[b::ccena])) << "\n";
  }
}

// The agreed lines of a contract price, which the documents bill instead of the lines above.
void print_contract_price(std::ostream& out, const Table& section, const Decimal& price) {
  out << "\n" << text::padded("Smluvní cena", 72) << amount(price) << "\n";
  for (const Row& row : section.all()) {
    // Only the lines with kod 17 and nadpis 0 are printed; other rows of the table are passed
    // over.
    if (row[b::kod] != 17 || row[b::nadpis] != 0) continue;
    out << "  " << text::padded(row[b::bpol], 14) << text::padded(row[b::ctext], 36)
        << text::padded_left(row[b::bskut].to_string() + " " + text::trim(row[b::cmj]), 14)
        << text::padded_left(row[b::cdph].to_string(0) + " %", 6) << amount(row[b::ccena]) << "\n";
  }
}

void print_totals(std::ostream& out, const JobOrderState& s, const Text& symbol) {
  // `type` is the number by which urci_sazbu_dph knows the class. It doesn't follow the order of
  // the list: the second reduced rate is 5.
  const BillTotals& t = s.order.totals;
  const struct {
    const char* name;
    VatClass vat_class;
    int type;
  } classes[] = {{"základní sazba", VatClass::basic, 1},
                 {"snížená sazba", VatClass::reduced, 2},
                 {"druhá snížená sazba", VatClass::second_reduced, 5},
                 {"bez DPH", VatClass::none, 4}};
  out << "\nRekapitulace DPH" << text::padded_left("základ", 42) << text::padded_left("DPH", 12) << "\n";
  for (const auto& c : classes) {
    const Decimal base = t.zaro.posleve_of(c.vat_class);
    // A class with nothing billed in it gets no line.
    if (base.is_zero()) continue;
    // The class without VAT shows no percentage and a tax of zero, so its rate is never looked up.
    const Text rate = c.vat_class == VatClass::none ? "" : " " + urci_sazbu_dph(s, c.type).to_string(0) + " %";
    const Decimal vat = c.vat_class == VatClass::none ? Decimal() : t.zaro.dan_of(c.vat_class);
    out << "  " << text::padded(Text(c.name) + rate, 56) << amount(base) << amount(vat) << "\n";
  }
  out << "  " << text::padded("Celkem bez DPH", 70) << amount(t.zaro.posleve_sum) << "\n";
  out << "  " << text::padded("DPH", 70) << amount(t.zaro.dan_sum) << "\n";
  if (!s.order.header.zak_zaloha.is_zero())
    out << "  " << text::padded("Zálohy", 70) << amount(s.order.header.zak_zaloha) << "\n";
  out << "  " << text::padded("Zaokrouhlení", 70) << amount(t.zaokrouhleni) << "\n";
  out << "  " << text::padded("K úhradě", 70) << amount(t.koncova_cena) << " " << symbol << "\n";
  const BillCurrency& c = s.currency;
  // The test for a zero rate also guards the division below.
  if (c.me_cizi && !c.me_kurz.is_zero()) {
    // A unit of 0 counts as 1: a rate quoted per nothing is a rate per one.
    const Decimal unit = c.me_jedn.is_zero() ? Decimal(1) : c.me_jedn;
    // The rate is the price of `unit` pieces of the foreign currency: 2,500 at a rate of 25 per 1
    // gives 100, and at 25 per 100 it gives 10,000.
    out << "  " << text::padded("K úhradě v měně zakázky", 70) << amount((t.koncova_cena / c.me_kurz * unit).money())
        << " " << text::trim(c.me_symbol) << "\n";
  }
}

}  // namespace

bool print_bill(Context& context, const Text& czak, std::ostream& out) {
  // This has to come before the lookup, which finds "aozak" by its alias in the session.
  open_order_tables(context);
  Table* orders = context.data->find("aozak");
  if (orders == nullptr) return false;
  const std::optional<Row> stored = orders->first(aozak::CZAK, czak);
  if (!stored) return false;
  run_bill(context, *stored, {}, [&](const cuszakazka& order) {
    const JobOrderState& s = order.s;
    out << "Zakázka " << text::rtrim(s.order.czak) << "  " << text::trim(s.order.orderer.h.firma1) << "\n";
    if (s.currency.me_cizi) out << "Měna " << s.currency.me_kod << ", kurz " << s.currency.me_kurz.to_string() << "\n";
    DataSession& session = *context.data;
    // The line tables are found by alias in the session, so they must be open when the callback
    // runs.
    for (const Row& row : session.find("REKAPITU")->all()) print_line(out, row);
    if (s.order.totals.lSmluvniCena)
      print_contract_price(out, *session.find("REKAPISMLC"), s.order.totals.ySmluvniCena);
    print_totals(out, s, context.goTC.ccurrency_symbol);
  });
  return true;
}

}  // namespace dilna::devhost
