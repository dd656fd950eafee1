/*
 * Drives one order's catalogue form through the three states kept in iStatus. Opening runs in a
 * fixed order: tables, login refresh, connector settings, then the stored data, and the catalogue
 * is asked only when nothing is stored. Each loader recreates the grid cursor and fills it, and
 * grid_rows reads it back. For an order with a vehicle, a positive answer is written to the tables
 * and then loaded from them, so a fresh answer and a later opening show the same thing. After a
 * change of state refresh_prvku derives the heading and the buttons anew.
 */
#include "distributors/catalogue/frmisconnector.h"

#include <fmt/format.h>

#include "application/app_paths.h"
#include "application/table_set.h"
#include "base/text.h"
#include "distributors/catalogue/login_refresh.h"
#include "distributors/fleet/service_frame.h"
#include "io/files.h"
#include "io/paths.h"
#include "job_order/cuszakazka.h"
#include "schema/ecatalogue.h"
#include "schema/vehicles.h"
#include "schema/warehouses.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// Holds the key and value pairs of the latest catalogue answer between the connector that fills it
// and the methods here that store or show it.
constexpr std::string_view detail_cursor = "cISVehicleDetail";

// The rows of a vehicle card that the list shows before the catalogue's data: label, field.
constexpr std::pair<std::string_view, const FieldInfo*> card_rows[] = {
    {"ELI58", &vozid_ev::v_vyrobce},
    {"ELI59", &vozid_ev::v_model},
    {"ELI60", &vozid_ev_catalogue::v_proved},
    {"ELI61", &vozid_ev_catalogue::v_specif},
    {"ELI62", &vozid_ev_catalogue::v_typ_kar},
    {"ELI63", &vozid_ev_catalogue::v_pohon},
    {"ELI64", &vozid_ev::v_obsah},
    {"ELI65", &vozid_ev::v_palivo},
    {"ELI66", &vozid_ev_catalogue::v_vykon},
    {"ELI67", &vozid_ev::v_rok_v},
    {"ELI68", &vozid_ev_catalogue::v_modelr},
    {"ELI69", &vozid_ev_catalogue::v_prevod},
};

// A card value as the list shows it: numbers as whole numbers, dates as the host writes them.
std::string shown(const Value& value) {
  // Decimals are rounded half away from zero, so 110.5 shows as "111". Null and an empty date give
  // an empty text, which makes vehicle_card_list leave the row out, while an integer 0 gives "0"
  // and keeps its row. The last line serves logicals and date-times.
  if (const Int* n = value.get_if<Int>()) return std::to_string(*n);
  if (const Decimal* d = value.get_if<Decimal>())
    return std::to_string(d->rounded(0, Rounding::half_away_from_zero).to_int());
  if (const Date* d = value.get_if<Date>()) return d->empty() ? std::string() : d->dmy();
  if (const Text* t = value.get_if<Text>()) return *t;
  return value.is_null() ? std::string() : value.to_string();
}

// Reads an id back from its text field. Blank text, text that does not start with a number and a
// number out of range all give 0, which cardetail takes as "not given" and replaces by the id the
// connector remembers.
Int whole(std::string_view text) {
  try {
    return text::trim(text).empty() ? 0 : std::stoll(text::trim(text));
  } catch (const std::exception&) {
    return 0;
  }
}

// A missing id gives an empty field and not "0".
std::string id_text(const std::optional<Int>& id) { return id ? std::to_string(*id) : std::string(); }

}  // namespace

// The order is copied, so the substitute reference set below stays inside the form.
frmisconnector::frmisconnector(Context& context, const CatalogueOrder& order, int flags)
    : oCusZakazka(order), oConnector(context), context_(context), flags_(flags) {
  // An order object without a number is still served, under a reference that shows it.
  if (!oCusZakazka.czak) oCusZakazka.czak = "XXXXXXXX";
}

// Defined here because the header only declares data__400, and destroying the unique_ptr to it
// needs the complete type.
frmisconnector::~frmisconnector() = default;

// The number is always set here, even when it is blank, so an order object read this way never
// gets the constructor's substitute reference.
CatalogueOrder catalogue_order_of(const cuszakazka& order) {
  return {.czak = text::rtrim(order.s.order.czak), .v_id = order.s.prepared.v_id};
}

std::unique_ptr<frmisconnector> frmisconnector::create(Context& context, const DistributorSettings& settings,
                                                       const CatalogueOrder& order, std::optional<int> flags) {
  // The constructor is private, so make_unique could not call it. The form exists before the
  // checks because they show their messages through it; a failed check destroys it again on
  // return.
  std::unique_ptr<frmisconnector> form(new frmisconnector(context, order, flags.value_or(0)));
  if (context.data == nullptr) {
    form->stop_box(context.goLn.PS("ELI70") + " CommonModule   ");
    return nullptr;
  }
  if (!form->open_data()) return nullptr;
  // Comes before the user name is looked up, so that the lookup reads the tables after the refresh
  // has run.
  form->refresh_login();

  const std::string user = form->check_user_ecat(settings);
  // The second member of the pair is a reference into settings, so no catalogue settings are
  // copied. The pair itself is a temporary that the const reference keeps alive to the end of the
  // function.
  const auto& [region, catalogue] = [&]() -> std::pair<std::string, const DistributorSettings::Catalogue&> {
    switch (context.goTC.iNarodSpec) {
      case national_variant::slovak:
        return {"sk", settings.ecat_slovak};
      case 4:  // Ukrainian
        return {"ua", settings.ecat_ukrainian};
      default:
        return {"cs", settings.ecat_czech};
    }
  }();
  // The connector needs its addresses and user before either branch below, since the stored branch
  // may open a page at once.
  form->oConnector.Init(catalogue.service, user, region, catalogue.pages);
  form->txtReference = *form->oCusZakazka.czak;

  // With flags 0 and stored data, the detail page opens and the caller gets no form; with flags 1
  // the form is returned. Only bit 0 is tested, so 3 acts like 1. cmdInfo_click relies on
  // txtReference and on the ids that the load has just set.
  if (form->nacti_informace_z_tavrelu()) {
    if ((form->flags_ & catalogue_flag::show_stored) == 0) {
      form->cmdInfo_click();
      return nullptr;
    }
  } else {
    form->nacti_informace_z_ecat();
  }
  form->refresh_prvku();
  return form;
}

std::string frmisconnector::real(std::string_view suite_path) const { return real_path(context_, suite_path).string(); }

// The title takes its text from the language table, so the box follows the language of the
// program.
void frmisconnector::stop_box(const std::string& text) {
  context_.ui.message_box({.text = text, .style = box_style::stop_icon, .title = context_.goLn.PS("ELI71") + "..."});
}

// The tables must be open before check_user_ecat and the loading methods ask the session for them
// by name. Only an answer of 1 counts as success.
bool frmisconnector::open_data() {
  oData = std::make_unique<data__400>(context_, "frmisconnector");
  oData->_add_table("400\\Free\\isc_reg.dbf");
  oData->_add_table("400\\Free\\isc_par.dbf");
  oData->_add_table("400\\Free\\nast_400.dbf");
  oData->_add_table("Sklady\\skdoda.dbf");
  if (oData->_open_tables() == 1) return true;
  // The message is read from oData before the reset below destroys it; a general text stands in
  // when it is empty.
  stop_box((oData->cErrorMessage.empty() ? context_.goLn.PS("ELI6") : oData->cErrorMessage) + "   ");
  oData.reset();
  return false;
}

void frmisconnector::refresh_login() {
  isc_refresh_login refresh(context_);
  refresh._do();
  // The result file only records the outcome; the form goes on whatever it says. The
  // refresh's texts name keys and tables, never a login or a password.
  const std::string file = real(with_backslash(context_.goTC.cfn_systemroot) + "service\\isc.txt");
  // The result is right-aligned in ten characters with the message straight after it, so a result
  // of 1 is written as nine blanks, "1" and the message. An Error while making the folder or
  // writing is logged quietly and does not stop the opening.
  try {
    io::make_folders(io::folder_of(file));
    io::write_file(file, fmt::format("{:>10}{}", refresh.iResult, refresh.cErrorMessage));
  } catch (const Error& e) {
    handle_quietly(context_.goEr, "frmisconnector", e, context_.data_session_id);
  }
}

// Looks in three places and takes the first hit: the brand settings, the suppliers, the configured
// default. It therefore returns an empty name only if the default is empty too.
std::string frmisconnector::check_user_ecat(const DistributorSettings& settings) const {
  DataSession& session = *context_.data;
  const Table& brand_settings = session.table(nast_400::table.name);
  if (brand_settings.has(nast_400::isc_user)) {
    const std::string user = text::trim(brand_settings.current()[nast_400::isc_user]);
    if (!user.empty()) return user;
  }
  for (const Row& supplier : suppliers_in_table_order(session.table(skdoda::table.name))) {
    if (supplier[skdoda::znacka_id] != brand::first_distributor) continue;
    // A supplier counts only with all three fields filled, although just the login is returned.
    // One with a login but no password is passed over and the search goes on.
    if (text::trim(supplier[skdoda::jwsklm]).empty() || text::trim(supplier[skdoda::wwwlogin]).empty() ||
        text::trim(supplier[skdoda::wwwpasw]).empty())
      continue;
    return text::trim(supplier[skdoda::wwwlogin]);
  }
  return settings.ecat_default_user;
}

// Loads the vehicle's first registration and its parameters into the fields and the grid. False
// means that nothing was found, and then fields, grid and state are left as they were.
bool frmisconnector::nacti_informace_z_tavrelu() {
  // Orders without a vehicle all carry 0; their rows would be every such order's rows.
  if (oCusZakazka.v_id == 0) return false;
  DataSession& session = *context_.data;
  const auto registered = session.table(isc_reg::table.name).first(isc_reg::V_ID, oCusZakazka.v_id);
  if (!registered) return false;
  iStatus = catalogue_state::stored;
  txtID = std::to_string((*registered)[isc_reg::e_id]);
  txtTypeID = std::to_string((*registered)[isc_reg::e_typeid]);
  edtPopis = (*registered)[isc_reg::e_name];

  const Table& items = session.table(isc_par::table.name);
  // The type column may be absent from the table. With it, parameters must match both the vehicle
  // id and the type id; without it, the vehicle id alone decides.
  const bool typed = items.has(isc_par::e_typeid);
  Table& grid = session.create_cursor(cisc_par::table.name, cisc_par::table);
  for (const Row& item : items.find(isc_par::E_ID, (*registered)[isc_reg::e_id])) {
    if (typed && item[isc_par::e_typeid] != (*registered)[isc_reg::e_typeid]) continue;
    Row row = grid.append();
    grid.set(row, cisc_par::parametr, item[isc_par::parametr]);
    grid.set(row, cisc_par::hodnota, item[isc_par::hodnota]);
  }
  grid.go_top();
  grid_bound = true;
  return true;
}

// Fills the grid from the vehicle card. Without a card table, a vehicle or a matching card the
// cursor is still created, so the grid is bound but has no rows.
void frmisconnector::vehicle_card_list() {
  DataSession& session = *context_.data;
  Table& grid = session.create_cursor(cisc_par::table.name, cisc_par::table);
  const Table* cards = session.find(vozid_ev::table.name);
  const auto card = cards && oCusZakazka.v_id != 0 ? cards->first(vozid_ev::V_ID, oCusZakazka.v_id) : std::nullopt;
  if (card) {
    for (const auto& [label, field] : card_rows) {
      // A card table may lack some of the listed fields; those are skipped before their value is
      // asked for by name.
      if (!card->has(*field)) continue;
      const std::string value = shown(card->value(field->name));
      if (text::trim(value).empty()) continue;
      Row row = grid.append();
      grid.set(row, cisc_par::parametr, context_.goLn.PS(label));
      grid.set(row, cisc_par::hodnota, value);
    }
  }
  grid.go_top();
  grid_bound = true;
}

// Asks the catalogue and acts on the answer: a positive one is a vehicle id, two of the codes open
// the registration page, and anything else leaves the state unchanged.
void frmisconnector::nacti_informace_z_ecat() {
  const std::string reference = text::trim(txtReference);
  // Done before the request, so the grid has the card's rows whenever no catalogue data follow.
  // Data that do arrive replace them, because both loaders recreate the cursor.
  vehicle_card_list();
  const int answer = oConnector.getvehicleregistration(reference);
  if (answer > 0) {
    // The connector creates no cursor when it has no reply text. Closing the old one first keeps
    // rows of an earlier answer from being stored for this one.
    context_.data->close(detail_cursor);
    oConnector.vehicledetailtocursor(std::string(detail_cursor));
    // With vehicle id 0 the read-back would find nothing, as the loader refuses that id, so the
    // answer is shown without being stored.
    if (oCusZakazka.v_id == 0) {
      show_reply_directly();
      return;
    }
    zapis_informace_do_tavrelu();
    nacti_informace_z_tavrelu();
  } else if (answer == catalogue_answer::register_again || answer == catalogue_answer::entered_twice) {
    oConnector.carregistration(reference);
    iStatus = catalogue_state::registration_opened;
    // The notice is switched on once in the form's life; the flag stays set, so another answer of
    // this kind does not switch it on again.
    if (!lzobr_hlaska_prodleva) {
      lblProdleva_visible = true;
      lzobr_hlaska_prodleva = true;
    }
  }
}

void frmisconnector::show_reply_directly() {
  // Nothing is stored for an order without a vehicle: the fields and the grid show the
  // catalogue's answer itself.
  iStatus = catalogue_state::stored;
  // The ids go into the text fields because cmdInfo_click reads them from there when it opens the
  // detail page.
  txtID = id_text(oConnector.iVehicleId);
  txtTypeID = id_text(oConnector.iVehicleTypeId);
  edtPopis = oConnector.cVehiclename;
  DataSession& session = *context_.data;
  Table& grid = session.create_cursor(cisc_par::table.name, cisc_par::table);
  // No detail cursor means an answer without a reply text to read; the grid is then bound and
  // empty.
  if (const Table* detail = session.find(detail_cursor)) {
    for (const Row& item : detail->all()) {
      Row row = grid.append();
      grid.set(row, cisc_par::parametr, item[vehicle_detail::key]);
      grid.set(row, cisc_par::hodnota, item[vehicle_detail::value]);
    }
  }
  grid.go_top();
  grid_bound = true;
}

// Writes one registration row and one row for each detail, linked by the vehicle id and, where the
// column exists, the type id. The loader follows the same link, so the two must change together.
// It is called only after a positive answer, when both ids are set.
void frmisconnector::zapis_informace_do_tavrelu() {
  DataSession& session = *context_.data;
  Table& registrations = session.table(isc_reg::table.name);
  Row registration = registrations.append();
  registrations.set(registration, isc_reg::v_id, oCusZakazka.v_id);
  registrations.set(registration, isc_reg::e_id, oConnector.iVehicleId.value_or(0));
  registrations.set(registration, isc_reg::e_typeid, oConnector.iVehicleTypeId.value_or(0));
  registrations.set(registration, isc_reg::e_name, oConnector.cVehiclename);
  // The registration is committed on its own, so it is kept even when there are no details to
  // write.
  registrations.commit();

  const Table* detail = session.find(detail_cursor);
  if (detail == nullptr) return;
  Table& items = session.table(isc_par::table.name);
  const bool typed = items.has(isc_par::e_typeid);
  for (const Row& source : detail->all()) {
    Row item = items.append();
    if (typed) items.set(item, isc_par::e_typeid, oConnector.iVehicleTypeId.value_or(0));
    items.set(item, isc_par::e_id, oConnector.iVehicleId.value_or(0));
    items.set(item, isc_par::parametr, source[vehicle_detail::key]);
    items.set(item, isc_par::hodnota, source[vehicle_detail::value]);
  }
  items.commit();
}

// Forgets the vehicle's stored data, clears the form and opens the registration page. An order
// without a vehicle has nothing stored and goes straight to the clearing.
void frmisconnector::cmdPreregistrovat_click() {
  const std::string reference = text::trim(txtReference);
  DataSession& session = *context_.data;
  if (oCusZakazka.v_id != 0) {
    Table& registrations = session.table(isc_reg::table.name);
    if (const auto first = registrations.first(isc_reg::V_ID, oCusZakazka.v_id)) {
      Table& items = session.table(isc_par::table.name);
      const bool typed = items.has(isc_par::e_typeid);
      // The rows are gathered first and removed afterwards, so that no table is changed while its
      // search result is being walked. The parameters go before the registrations, whose ids are
      // needed to find them.
      std::vector<Row> doomed;
      for (const Row& item : items.find(isc_par::E_ID, (*first)[isc_reg::e_id])) {
        if (!typed || item[isc_par::e_typeid] == (*first)[isc_reg::e_typeid]) doomed.push_back(item);
      }
      for (Row& item : doomed) items.remove(item);
      items.commit();
      std::vector<Row> rows;
      for (const Row& row : registrations.find(isc_reg::V_ID, oCusZakazka.v_id)) rows.push_back(row);
      for (Row& row : rows) registrations.remove(row);
      registrations.commit();
    }
  }
  txtID.clear();
  txtTypeID.clear();
  edtPopis.clear();
  // Leaves a new cursor without rows, so grid_rows no longer returns the removed parameters.
  session.create_cursor(cisc_par::table.name, cisc_par::table);
  grid_bound = false;
  oConnector.carregistration(reference);
  iStatus = catalogue_state::registration_opened;
  refresh_prvku();
}

// What the button does depends on the state: ask the catalogue again after a registration was
// opened, open the detail page for known data, nothing otherwise.
void frmisconnector::cmdInfo_click() {
  switch (iStatus) {
    case catalogue_state::registration_opened:
      nacti_informace_z_ecat();
      refresh_prvku();
      break;
    case catalogue_state::stored:
      oConnector.cardetail(Value(text::trim(txtReference)), Value(whole(txtID)), Value(whole(txtTypeID)));
      break;
    default:
      break;
  }
}

void frmisconnector::refresh_prvku() {
  const Texts& ln = context_.goLn;
  lblProdleva = ln.PS("ELI98") + "\n" + ln.PS("ELI99");
  // Indexed by iStatus, so the order must follow the catalogue_state values 0, 1 and 2. A new
  // state needs an entry here, or the index runs past the end.
  static constexpr std::string_view headings[] = {"ELI74", "ELI72", "ELI73"};
  lblNadpis = "- " + ln.PS(headings[iStatus]);
  if (iStatus == catalogue_state::stored) {
    cmdInfo = {.caption = "", .image = "ecatelit.bmp", .tooltip = ln.PS("ELI77")};
    cmdPreregistrovat = {.caption = ln.PS("ELI97"), .image = "obnovit24.bmp", .tooltip = ln.PS("ELI78")};
  } else {
    cmdInfo = {.caption = ln.PS("ELI75"),
               .image = "komunik24.bmp",
               .tooltip = iStatus == catalogue_state::registration_opened ? ln.PS("ELI76") : ""};
    // Registering again is offered only where there are data to replace; in the other states the
    // button is hidden.
    cmdPreregistrovat = {.caption = "", .image = "", .tooltip = "", .visible = false};
  }
  white_fields = iStatus == catalogue_state::stored;
}

std::vector<std::pair<std::string, std::string>> frmisconnector::grid_rows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  // No session or no cursor gives an empty list, so the host may ask at any time.
  const Table* grid = context_.data ? context_.data->find(cisc_par::table.name) : nullptr;
  if (grid == nullptr) return rows;
  for (const Row& row : grid->all()) rows.emplace_back(row[cisc_par::parametr], row[cisc_par::hodnota]);
  return rows;
}

}  // namespace dilna
