#pragma once
// An invoice writer on the sample workshop's tables: numbering and customer cards of the
// stand-in host, the workshop's receivable kind, VAT codes and labour rule, and a plain labour
// invoice to start from.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "devhost/cards.h"
#include "devhost/numbering.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {

class InvoiceTest : public AccountingTest {
 protected:
  InvoiceTest() {
    numbering = std::make_unique<devhost::SeriesNumbering>(installation_, layout, host.clock);
    host.tc.numbering = numbering.get();
    cards = std::make_unique<devhost::TableCards>(session, layout);
    host.tc.customers = cards.get();
    Table& lists = open_as_host("ci_polo", Buffering::none);
    // The workshop's receivable kind and VAT codes for operation 0, and its labour rule.
    add(lists, {{"cislo_ci", Int{202}},
                {"cislo_po", Text("106")},
                {"hod1", Text("0")},
                {"hod2", Text("FV")},
                {"hod4", Text("21")},
                {"hod5", Text("12")},
                {"hod8", Text("0")}});
    add(lists, {{"cislo_ci", Int{205}},
                {"cislo_po", Text("Z")},
                {"hod1", Text("1")},
                {"hod2", Text("100")},
                {"hod3", Text("602000")}});
    add(lists, {{"cislo_ci", Int{210}}, {"cislo_po", Text("FV")}, {"hod2", Text("01")}, {"hod3", Text("100")}});
    session.close("ci_polo");
    post_and_check_strictly(true);
  }

  // The settings switch that both posts invoices and turns strict checks on for every write.
  void post_and_check_strictly(bool on) {
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    settings.set(row, uc_nast::ob_kon_exp, Int{on ? 1 : 0});
    session.close("uc_nast");
  }

  static void add(Table& t, std::initializer_list<std::pair<std::string_view, Value>> fields) {
    Row row = t.append();
    for (const auto& [name, value] : fields) t.set_value(row, name, value);
  }

  // A labour invoice of 2 hours at 500 without VAT, at 21 %.
  void fill(pohledavka& invoice) {
    InvoiceInputs& in = invoice.state.in;
    in._dan_udaj = "D";
    in._dat_pr_od = in._dat_zd_pl = Date::ymd(2024, 3, 15);
    in._dat_splat = Date::ymd(2024, 3, 29);
    in._cislo_fak = devhost::sample_series::invoices;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._id_organ = devhost::sample_customer::company;
    in._zp_platby = "P";
    in._zakazka = "Z000123";
    in._druh_vyp_dph = 0;
    in._dph_zak_z = Decimal(1000);
    in._dph_zak_d = Decimal(210);
    in._cast_cel = Decimal(1210);
    invoice.writer._uzi_id = 1;
    invoice.state._polozky.push_back({.kind = LineKind::item,
                                      .name = Text("Výměna rozvodů"),
                                      .unit = Text("hod"),
                                      .quantity = Decimal(2),
                                      .unit_price = Decimal(500),
                                      .vat_rate = Decimal(21),
                                      .plant = Text("1"),
                                      .job_order = Text("Z000123"),
                                      .kind_code = item_kind::labour,
                                      .mechanic = 101});
  }

  // Every stored row of a table, read in a session of its own.
  std::vector<Row> stored(std::string_view name) {
    Connections others;
    DataSession reader(others);
    return reader.open(accounting_table(name), {.alias = "reader"}).all().all();
  }

  std::unique_ptr<devhost::SeriesNumbering> numbering;
  std::unique_ptr<devhost::TableCards> cards;
};

}  // namespace dilna::testing
