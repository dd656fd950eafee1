/*
 * Sets up the tables, settings and application object that a bill needs, and offers builders for
 * its orders and positions. The constructor must finish first, as the builders write through the
 * table pointers that it sets.
 */
#include "support/bill_workshop.h"

#include "job_order/bill/bill_tables.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna::testing {

BillWorkshop::BillWorkshop() {
  const auto root = host.folder.path() / "inst";
  positions = &session.create(root / "data/servis/zakazky/aopozice", aopozice::table);
  // A host has the order's texts open beside its positions and movements.
  texts = &session.create(root / "data/servis/zakazky/aotext", aotext::table);
  app.oObecneNastaveni = Record();
  // The context keeps a pointer to this object's own member, so it must not be used after the
  // workshop is gone.
  host.context.goApp = &app;
  otevri_c_polozky_rekapitu(session);
}

RowBuilder BillWorkshop::position(const Text& czak, const Text& code) {
  RowBuilder builder(*positions);
  builder.set(aopozice::czak, czak)
      .set(aopozice::bpol, code)
      .set(aopozice::bdef, true)
      .set(aopozice::kulcc, Decimal(1));
  builder.set(aopozice::typdph, Int{1});
  return builder;
}

RowBuilder BillWorkshop::taxable_order(const Text& czak) {
  // The builder is returned open, so a test can add or override fields before it stores the order.
  RowBuilder builder = order(czak);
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
