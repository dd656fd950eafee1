// The sample company's settings tables below the data root: general workshop settings with a
// branch override, brand settings of ŠKODA and the first parts distributor, the identity of
// the installation, currencies, the operations classifier, personal-settings defaults,
// warehouses and the record-id counter.
#include "devhost/sample_settings.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "base/text.h"
#include "devhost/sample_rows.h"
#include "schema/code_lists.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// The alias is `s_` and the last part of the path, so `servis/free/zakazky` opens as `s_zakazky`.
// Folders don't count, which means that two paths used here must not end in the same name.
Table& create(DataSession& session, const std::filesystem::path& path, const TableDef& def) {
  return session.create(path, def, {.alias = "s_" + path.filename().string()});
}

}  // namespace

// Creates the tables below the data root and the system folder. `i_csmeny_f` is looked up, not
// created, so it must be open in the session beforehand. Nothing is committed here; that is left
// to the caller.
void build_sample_settings(DataSession& session, const InstallationLayout& layout) {
  const std::filesystem::path data = layout.data_root();
  add(create(session, data / "servis/free/zakazky", zakazky::table),
      {{"z_cizimena", Int{1}},
       {"z_iddrzfak", Int{1}},
       {"z_iddrzvyz", Int{2}},
       {"z_iddrzkar", Int{3}},
       {"z_tiskslkc", Int{1}},
       // Invoices to the cent, cash to whole crowns, cards and cash on delivery to tenths.
       {"z_zaokrf", Int{4}},
       {"z_zaokrh", Int{3}},
       {"z_zaokrn", Int{1}},
       {"z_zaokrk", Int{1}}});
  // Keyed by the branch's `f_id` 2: it has 11 and 13 where the general row has 1 and 3, and 0
  // where that has 2.
  add(create(session, data / "servis/free/zal_dr_prov", zal_dr_prov::table),
      {{"f_id", Int{2}}, {"z_iddrzfak", Int{11}}, {"z_iddrzvyz", Int{0}}, {"z_iddrzkar", Int{13}}});

  // The folders 016 and 400 belong to the brands "16" and "400" that `fill_sample_brands` lists.
  // Both files use one table definition, though their names differ.
  add(create(session, data / "016/free/nastnora", nast_znacky::table), {{"f_id", Int{1}}, {"p_saga2", Int{1}}});
  add(create(session, data / "400/free/nast_400", nast_znacky::table), {{"f_id", Int{1}}});
  // Both numbers are repeated in the technical context, as `oFirma.f_ico` and `cworksid`, and must
  // agree with it.
  add(create(session, layout.system_folder() / "service/identtc", identtc::table),
      {{"ico", Text("28456712")}, {"worksid", Text("0421")}, {"cebia", true}});

  // The data root's list serves the application object, the company's the accounting.
  for (Table* currencies : {&create(session, data / "free/csmeny_f", csmeny_f::table), &session.table("i_csmeny_f")}) {
    add(*currencies, {{"me_kod", Text("CZK")},
                      {"me_symbol", Text("Kč")},
                      {"me_nazev", Text("Česká koruna")},
                      {"me_ord", Int{1}},
                      {"me_jedn", Int{1}}});
    // `me_ord` and not the order of writing ranks the currencies: the dollar is 3, the euro
    // written after it 2.
    add(*currencies, {{"me_kod", Text("USD")},
                      {"me_symbol", Text("$")},
                      {"me_nazev", Text("Americký dolar")},
                      {"me_ord", Int{3}},
                      {"me_jedn", Int{1}}});
    add(*currencies, {{"me_kod", Text("EUR")},
                      {"me_symbol", Text("€")},
                      {"me_nazev", Text("Euro")},
                      {"me_ord", Int{2}},
                      {"me_jedn", Int{1}}});
  }

  // The two codes of an operation share their first letter and end in P and M, as SP and SM do for
  // the first.
  Table& operations = create(session, data / "servis/ciselnik/tr_oper", tr_oper::table);
  add(operations, {{"oper_id", Int{1}},
                   {"popis", Text("Servisní prohlídka")},
                   {"kodoperpoz", Text("SP")},
                   {"kodopermat", Text("SM")}});
  add(operations, {{"oper_id", Int{2}},
                   {"popis", Text("Karosářské práce")},
                   {"kodoperpoz", Text("KP")},
                   {"kodopermat", Text("KM")}});
  add(operations,
      {{"oper_id", Int{3}}, {"popis", Text("Lakování")}, {"kodoperpoz", Text("LP")}, {"kodopermat", Text("LM")}});

  // Only the empty table is made.
  create(session, data / "servis/free/osnaza_f", osnaza_f::table);
  Table& defaults = create(session, data / "servis/ciselnik/defset", defset::table);
  add(defaults, {{"ds_typ", Int{1}}, {"property", Text("o_otevzakk")}, {"value", Text("3")}});
  add(defaults, {{"ds_typ", Int{1}}, {"property", Text("o_dluhuzav")}, {"value", Text("1")}});
  // Two rows carry the property `o_nastav` and differ by `bit`, 0 here and 4 in the next, so the
  // property name alone does not identify a row.
  add(defaults, {{"ds_typ", Int{1}}, {"property", Text("o_nastav")}, {"value", Text(".T.")}, {"bit", Text("0")}});
  add(defaults, {{"ds_typ", Int{1}}, {"property", Text("o_nastav")}, {"value", Text("1")}, {"bit", Text("4")}});
}

// The returned function keeps its own list, so it stays usable after the argument is gone. In mode
// 0 it gives 1 if at least one asked brand is served, otherwise 0; other modes give 0. With "16"
// and "400" served, asking for 5 and 400 gives 1, asking for 5 alone or for nothing gives 0.
std::function<int(int, const std::vector<int>&)> sample_brand_test(std::vector<std::string> served) {
  return [served = std::move(served)](int mode, const std::vector<int>& brands) {
    if (mode != 0) return 0;
    // Brands are compared as text after trimming: " 16" matches 16, but "016" would not.
    for (const std::string& brand : served)
      for (int asked : brands)
        if (text::trim(brand) == std::to_string(asked)) return 1;
    return 0;
  };
}

// `iZnacPodpory` must equal the number of brands in the list. The test gets a copy, so a brand
// added to `aZnacPodpory` later is unknown to it until it is built anew.
void fill_sample_brands(TechnicalContext& tc) {
  tc.aZnacPodpory = {"16", "400"};
  tc.iZnacPodpory = 2;
  tc.znacPodp = sample_brand_test(tc.aZnacPodpory);
  // Repeats the row with `f_id` 1 that `customers` writes to the company table, so the two must be
  // changed together.
  tc.oFirma.f_id = 1;
  tc.oFirma.f_ico = "28456712";
  tc.oFirma.f_dic = "CZ28456712";
  tc.oFirma.f_nazev = "Autoservis Horák s.r.o.";
}

}  // namespace dilna::devhost
