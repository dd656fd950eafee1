#pragma once
// The sample workshop's Kolín desk, ready for cash documents: its series, VAT codes and advance
// account, automatic posting on, and readers of what the store holds after each write.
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

class CashDeskTest : public AccountingTest {
 protected:
  CashDeskTest() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering.get();
    Table& lists = open_as_host("ci_polo", Buffering::none);
    // The Kolín desk numbers receipts and expenses in the cash series.
    for (Row row : lists.find(ci_polo::CI_PO, Int{101}, Text("211000")).all()) {
      lists.set(row, ci_polo::hod2, Text("2"));
      lists.set(row, ci_polo::hod3, Text("2"));
    }
    // The workshop's VAT codes, and its desk, for operation 0.
    Row codes = lists.append();
    lists.set(codes, ci_polo::cislo_ci, Int{202});
    lists.set(codes, ci_polo::cislo_po, Text("106"));
    lists.set(codes, ci_polo::hod1, Text("0"));
    lists.set(codes, ci_polo::hod3, Text("211000"));
    lists.set(codes, ci_polo::hod4, Text("21"));
    lists.set(codes, ci_polo::hod5, Text("12"));
    lists.set(codes, ci_polo::hod8, Text("0"));
    // Advances are booked on 324000.
    for (Row row : lists.find(ci_polo::CI_PO, Int{202}).all()) lists.set(row, ci_polo::hod7, Text("324000"));
    session.close("ci_polo");
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    settings.set(row, uc_nast::ob_kon_exp, Int{1});
    settings.set(row, uc_nast::ob_zauctovani, Int{1});
    session.close("uc_nast");
  }

  // A receipt of `base` without VAT at 21 %, VAT added (mode 0), or a non-tax expense.
  void fill(pokladna& cash, const Date& date, const Decimal& amount, bool receipt) {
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
    }
    in._cast_cel = amount + vat;
    cash.state._polozky.clear();
    cash.state._polozky.push_back({.name = Text(receipt ? "Výměna oleje" : "Nákup drobného materiálu"),
                                   .amount = amount,
                                   .vat_rate = receipt ? Decimal(21) : Decimal{},
                                   .plant = Text("1"),
                                   .cost_centre = Text("100"),
                                   .account = Text(receipt ? "602000" : "501000"),
                                   // A kind outside the workshop rules keeps the line's own account.
                                   .kind_code = Int{300}});
  }

  Text write(const Date& date, const Decimal& amount, bool receipt) {
    pokladna cash(context);
    fill(cash, date, amount, receipt);
    EXPECT_TRUE(cash.zapisdoklad()) << cash.result().kodchyby << " " << cash.result().popischyby;
    EXPECT_EQ(cash.result().kodchyby, 0) << cash.result().popischyby;
    const Text* number = cash.result().number_text();
    return number ? *number : Text{};
  }

  std::vector<Row> stored(std::string_view name) {
    Connections others;
    DataSession reader(others);
    return reader.open(accounting_table(name), {.alias = "reader"}).all().all();
  }

  // The desk's lines as stored: number, position, opening and closing balance, in date order.
  struct Line {
    Text number;
    Int position;
    Decimal opening, closing;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> desk_lines() {
    Connections others;
    DataSession reader(others);
    Table& t = reader.open(accounting_table("fi_fina"), {.alias = "reader"});
    std::vector<Line> lines;
    for (const Row& r : t.find(fi_fina::SS_UC_DAT, Text("POK"), Text("211000")).all())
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

  std::unique_ptr<devhost::SeriesNumbering> numbering;
};

}  // namespace dilna::testing
