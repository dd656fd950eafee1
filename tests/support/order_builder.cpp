#include "support/order_builder.h"

#include "schema/stock.h"
#include "tables/installation.h"

namespace dilna::testing {

Row RowBuilder::store() {
  Row row = table_.append();
  for (const auto& [name, value] : values_) table_.set_value(row, name, value);
  return row;
}

OrderWorkshop::OrderWorkshop() {
  const auto root = host.folder.path() / "inst";
  Installation::create(root);
  aozak = &session.create(root / "data/servis/zakazky/aozak", aozak::table);
  archive = &session.create(root / "data/servis/zakazky/_aozak", _aozak::table);
  vzk = &session.create(root / "data/servis/zakazky/vzk", vzk::table);
  values = &session.create(root / "data/servis/zakazky/zak_values", zak_values::table);
  // A host always has the stock movements open: a lookup on them that its layout cannot serve
  // must show here, even where a test stores no movement.
  movements = &session.create(root / "data/sklady/skarty", skarty::table);
  host.tc.customers = &cards;
  host.tc.ats_dph[1] = 21;
  host.tc.ats_dph[2] = 12;
  host.context.data = &session;
  host.context.modules.vehicle = &vehicles;
}

Table& OrderWorkshop::variant(const Text& kind, const Text& variant_id, const Text& name) {
  Row row = vzk->append();
  vzk->set(row, vzk::dzk_id, kind);
  vzk->set(row, vzk::tzk_id, variant_id);
  vzk->set(row, vzk::vzk_nazev, name);
  vzk->set(row, vzk::tzk_tzk, Int{1});
  return *vzk;
}

}  // namespace dilna::testing
