// Construction of goApp: the general workshop settings record, its branch's deposit kinds,
// the version members and the error event.
#include <fmt/format.h>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/table_closer.h"
#include "application/table_utilities.h"
#include "host/context.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* settings_path = "servis\\free\\zakazky.dbf";
constexpr const char* branches_path = "servis\\free\\zal_dr_prov.dbf";

// An empty settings table gets one row, which marks the settings as not yet filled in.
Row settings_row(Table& settings) {
  if (std::optional<Row> row = first_live_row(settings)) return *row;
  Row row = settings.append();
  settings.set(row, zakazky::z_plnituct, Int{1});
  return row;
}

// A branch keeps its own deposit kinds where it sets them, the general ones elsewhere.
void apply_branch(Record& settings, const Table& branches, Int company_id) {
  std::optional<Row> branch = branches.first(zal_dr_prov::F_ID, company_id);
  if (!branch) return;
  for (const Field<Int>* f : {&zakazky::z_iddrzfak, &zakazky::z_iddrzvyz, &zakazky::z_iddrzkar}) {
    const Int own = branch->value(f->name).is<Int>() ? branch->value(f->name).get<Int>() : 0;
    if (own != 0) settings.set(*f, own);
  }
}

}  // namespace

app_serw::app_serw(Context& context) {
  iServerMachineSeconds = 0;
  nacti_obecne_nastaveni(context);
}

void app_serw::nacti_obecne_nastaveni(Context& context) {
  DataSession& session = *context.data;
  TableCloser tables(session);
  Table* settings = nullptr;
  Table* branches = nullptr;
  {
    DialogSuppressed quiet(context.goEr);
    try {
      settings = &tables.use(zakazky::table.name, real_path_below(context, context.goTC.cfn_dataroot, settings_path));
      branches =
          &tables.use(zal_dr_prov::table.name, real_path_below(context, context.goTC.cfn_dataroot, branches_path));
    } catch (const dilna::Error& e) {
      context.goEr.Handle("goApp", e, context.data_session_id);
    }
  }
  if (settings == nullptr) return;  // the loaders that need the record fail through the error event

  // Each stored change is a statement of its own: one that fails (a full disk, a row another
  // station refuses) goes to the error event and the loading goes on, so that the record is
  // still made and the loaders that read it still run. An empty table whose row could not be
  // added gives the blank record.
  Row row = settings->blank();
  step(context, "nacti_obecne_nastaveni", [&] { row = settings_row(*settings); });
  if (!row.blank() && (podporaznacky(context, 7) || podporaznacky(context, 77)))
    step(context, "nacti_obecne_nastaveni", [&] {
      settings->set(row, zakazky::z_validduz, Int{1});
      settings->set(row, zakazky::z_rezobnew, Int{1});
    });
  oObecneNastaveni = Record(row);
  if (context.goTC.lProvozovny && branches != nullptr)
    step(context, "nacti_obecne_nastaveni",
         [&] { apply_branch(*oObecneNastaveni, *branches, context.goTC.oFirma.f_id); });
}

const Record& app_serw::general_settings() const {
  if (!oObecneNastaveni) fail(error_number::unknown_member, "oObecneNastaveni is not an object");
  return *oObecneNastaveni;
}

void app_serw::vlastnosti_verze(Context& context) {
  oVersion = VersionInfo{};
  step(context, "vlastnosti_verze", [&] {
    if (general_settings()[zakazky::z_odlev] > 0) {
      oVersion->lSkladEnabled = false;
      flags.iVolnyVydej |= free_issue::by_site_or_no_stock;
    }
  });
}

bool app_serw::je_otevren(const Context& context, std::string_view alias) const {
  return context.data != nullptr && JE_OTEVREN(*context.data, alias);
}

void app_serw::Error(Context& context, int number, std::string_view method, int line, std::string_view message) {
  ierror = number;
  if (Tag == context.goLn.PS("1069")) return;
  context.goEr.Handle("goApp", number, method, line, context.data_session_id, message);
}

}  // namespace dilna
