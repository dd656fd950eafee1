#include "support/bill_workshop.h"

#include "job_order/bill/bill_tables.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna::testing {

PositionBuilder::PositionBuilder(Table& table, const Text& czak, const Text& code) : table_(table) {
  set(aopozice::czak, czak).set(aopozice::bpol, code).set(aopozice::bdef, true).set(aopozice::kulcc, Decimal(1));
  set(aopozice::typdph, Int{1});
}

Row PositionBuilder::store() {
  Row row = table_.append();
  for (const auto& [name, value] : values_) table_.set_value(row, name, value);
  return row;
}

BillWorkshop::BillWorkshop() {
  const auto root = host.folder.path() / "inst";
  positions = &session.create(root / "data/servis/zakazky/aopozice", aopozice::table);
  app.oObecneNastaveni = Record();
  host.context.goApp = &app;
  otevri_c_polozky_rekapitu(session);
}

OrderBuilder BillWorkshop::taxable_order(const Text& czak) {
  OrderBuilder builder = order(czak);
  builder.set(aozak::adanova, Int{1})
      .set(aozak::asazdph1, Decimal(21))
      .set(aozak::asazdph2, Decimal(12))
      .set(aozak::asazdph5, Decimal(10));
  return builder;
}

std::vector<Row> BillWorkshop::bill_rows() {
  std::vector<Row> rows;
  for (const Row& row : session.find("REKAPITU")->all()) rows.push_back(row);
  return rows;
}

}  // namespace dilna::testing
