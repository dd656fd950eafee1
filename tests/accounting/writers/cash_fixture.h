#pragma once
// The cash writer on the sample workshop's tables: the Kolín desk numbering receipts and
// expenses in the cash series, the workshop's VAT codes and advance account for operation 0,
// posting and strict checks on, and readers of what a write left in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "accounting/documents/pokladna.h"
#include "devhost/numbering.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {

class CashTest : public AccountingTest {
 protected:
  CashTest() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering.get();
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211000")).all()) {
      lists.set(row, ci_polo::hod2, Text("2"));
      lists.set(row, ci_polo::hod3, Text("2"));
    }
    add(lists, {{"cislo_ci", Int{202}},
                {"cislo_po", Text("106")},
                {"hod1", Text("0")},
                {"hod3", Text("211000")},
                {"hod4", Text("21")},
                {"hod5", Text("12")},
                {"hod8", Text("0")}});
    for (Row row : lists.find(ci_polo::CI_PO, Int{202}).all()) lists.set(row, ci_polo::hod7, Text("324000"));
    session.close("ci_polo");
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    settings.set(row, uc_nast::ob_kon_exp, Int{1});
    settings.set(row, uc_nast::ob_zauctovani, Int{1});
    session.close("uc_nast");
  }

  static void add(Table& t, std::initializer_list<std::pair<std::string_view, Value>> fields) {
    Row row = t.append();
    for (const auto& [name, value] : fields) t.set_value(row, name, value);
  }

  // A receipt of `amount` without VAT at 21 %, VAT added, or a non-tax expense of `amount`.
  static void fill(pokladna& cash, const Date& date, const Decimal& amount, bool receipt) {
    CashInputs& in = cash.state.in;
    in._datum = date;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._pokladna_cis = "211000";
    in._druh_platby = receipt ? "P" : "V";
    in._dan_udaj = receipt ? "D" : "N";
    in._druh_vyp_dph = 0;
    const Decimal vat = receipt ? (amount * Decimal(21) / Decimal(100)).money() : Decimal{};
    if (receipt) {
      in._dph_zak_z = amount;
      in._dph_zak_d = vat;
    } else {
      in._dph_bez_z = amount;
    }
    in._cast_cel = amount + vat;
    cash.state._polozky.clear();
    cash.state._polozky.push_back({.name = Text(receipt ? "Výměna oleje" : "Nákup drobného materiálu"),
                                   .amount = amount,
                                   .vat_rate = receipt ? Decimal(21) : Decimal{},
                                   .plant = Text("1"),
                                   .cost_centre = Text("100"),
                                   .account = Text(receipt ? "602000" : "501000"),
                                   .kind_code = Int{300}});  // a kind no rule covers: the line's account
  }

  // The number of a document written as it stands; empty after a refusal.
  static Text written(pokladna& cash) {
    EXPECT_TRUE(cash.zapisdoklad()) << cash.result().kodchyby << " " << cash.result().popischyby;
    const Text* number = cash.result().number_text();
    return number ? *number : Text{};
  }

  // Writes a document filled as `fill` does and gives its number.
  Text write(const Date& date, const Decimal& amount, bool receipt) {
    pokladna cash(context);
    fill(cash, date, amount, receipt);
    const Text number = written(cash);
    EXPECT_EQ(cash.result().kodchyby, 0) << cash.result().popischyby;
    return number;
  }

  std::vector<Row> stored(std::string_view name) {
    Connections others;
    DataSession reader(others);
    return reader.open(accounting_table(name), {.alias = "reader"}).all().all();
  }

  std::optional<Row> stored_header(const Text& number) {
    for (const Row& h : stored("fi_plat"))
      if (text::trim(h[fi_plat::cis_doklad]) == number) return h;
    return std::nullopt;
  }

  std::vector<Row> stored_rows_of(const Text& number) {
    std::vector<Row> rows;
    for (const Row& r : stored("fi_polo"))
      if (text::trim(r[fi_polo::cis_dok]) == number) rows.push_back(r);
    return rows;
  }

  // The desk's lines as stored, in date order: number, position, opening and closing balance.
  struct Line {
    Text number;
    Int position;
    Decimal opening, closing;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> desk_lines(const Text& desk = "211000") {
    Connections others;
    DataSession reader(others);
    Table& t = reader.open(accounting_table("fi_fina"), {.alias = "reader"});
    std::vector<Line> lines;
    for (const Row& r : t.find(fi_fina::SS_UC_DAT, Text("POK"), desk).all())
      lines.push_back(
          {text::trim(r[fi_fina::cis_doklad]), r[fi_fina::p_plat_dne], r[fi_fina::poc_stav], r[fi_fina::kon_stav]});
    return lines;
  }

  // The journal lines of one document: account, side and amount.
  struct Posting {
    Text account, side;
    Decimal amount;
    bool operator==(const Posting&) const = default;
  };
  std::vector<Posting> journal(const Text& number) {
    std::vector<Posting> lines;
    for (const Row& r : stored("uc_radky"))
      if (text::trim(r[uc_radky::cis_dok]) == number)
        lines.push_back({text::trim(r[uc_radky::ucet]), text::trim(r[uc_radky::strana]), r[uc_radky::castka]});
    std::sort(lines.begin(), lines.end(), [](const Posting& a, const Posting& b) {
      return std::tie(a.account, a.side) < std::tie(b.account, b.side);
    });
    return lines;
  }

  // Each account's balance in one document's journal: debits less credits.
  std::map<Text, Decimal> balances(const Text& number) {
    std::map<Text, Decimal> out;
    for (const Posting& p : journal(number)) out[p.account] += p.side == "M" ? p.amount : -p.amount;
    std::erase_if(out, [](const auto& entry) { return entry.second.is_zero(); });
    return out;
  }

  // The deposit register: deposit number, amount, applied, applying document.
  struct Deposit {
    Text deposit;
    Decimal amount, applied;
    Text by;
    bool operator==(const Deposit&) const = default;
  };
  std::vector<Deposit> deposit_register() {
    std::vector<Deposit> rows;
    for (const Row& r : stored("fi_zaloh"))
      rows.push_back({text::trim(r[fi_zaloh::cis_zal]), r[fi_zaloh::castka], r[fi_zaloh::zapocteno],
                      text::trim(r[fi_zaloh::cis_fak])});
    std::sort(rows.begin(), rows.end(), [](const Deposit& a, const Deposit& b) {
      return std::tie(a.deposit, a.by, a.applied) < std::tie(b.deposit, b.by, b.applied);
    });
    return rows;
  }

  // The open items: document, balance before the payment, paid, paying document.
  struct Item {
    Text document;
    Decimal open, paid;
    Text by;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> open_items() {
    std::vector<Item> rows;
    for (const Row& r : stored("fi_parov"))
      rows.push_back({text::trim(r[fi_parov::doklad_1]), r[fi_parov::castka], r[fi_parov::splaceno],
                      text::trim(r[fi_parov::doklad_2])});
    std::sort(rows.begin(), rows.end(), [](const Item& a, const Item& b) { return a.open > b.open; });
    return rows;
  }

  // An issued invoice of `base` + `vat`, open on 311000 from 1 March 2024.
  Int issued_invoice(const Text& number, const Decimal& base, const Decimal& vat) {
    Table& invoices = open_as_host("fi_hlav", Buffering::none);
    Row invoice = invoices.append();
    const Int id = invoice[fi_hlav::id_fak];
    invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
    invoices.set(invoice, fi_hlav::cis_fak, number);
    invoices.set(invoice, fi_hlav::varib_sym, number);
    invoices.set(invoice, fi_hlav::cast_cel, base);
    invoices.set(invoice, fi_hlav::cast_dane, vat);
    invoices.set(invoice, fi_hlav::sparovano, Text("N"));
    session.close("fi_hlav");
    Table& items = open_as_host("fi_parov", Buffering::none);
    Row item = items.append();
    items.set(item, fi_parov::ucet, Text("311000"));
    items.set(item, fi_parov::strana, Text("M"));
    items.set(item, fi_parov::id_doklad_1, id);
    items.set(item, fi_parov::subsystem_1, Text("VYF"));
    items.set(item, fi_parov::doklad_1, number);
    items.set(item, fi_parov::datum_1, Date::ymd(2024, 3, 1));
    items.set(item, fi_parov::castka, base + vat);
    session.close("fi_parov");
    return id;
  }

  std::unique_ptr<devhost::SeriesNumbering> numbering;
};

}  // namespace dilna::testing
