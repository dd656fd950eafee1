#include "distributors/catalogue/login_refresh.h"

#include "application/app_paths.h"
#include "application/table_set.h"
#include "base/error.h"
#include "base/text.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/ecatalogue.h"
#include "schema/warehouses.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// A value brought to a column's width: cut, and compared without the padding blanks that
// the store never keeps.
std::string at_width(std::string_view value, int width) {
  return text::rtrim(text::left(value, static_cast<std::size_t>(width)));
}

}  // namespace

std::string isc_refresh_login::real(std::string_view suite_path) const {
  return real_path(context, suite_path).string();
}

int isc_refresh_login::_do() {
  bool good = lInitialized && test_parametru();
  if (!lCancel) {
    good = good && open_data();
    good = good && aktualizuj_login();
  }
  return finish(good);
}

bool isc_refresh_login::test_parametru() {
  return step([&] {
    if (context.goTC.iNarodSpec != national_variant::czech) {
      lCancel = true;
      return;
    }
    cLogFile = with_backslash(context.goTC.cfn_systemroot) + "service\\isc_refresh_login.log";
    if (io::exists(real(cLogFile))) lCancel = true;
  });
}

bool isc_refresh_login::open_data() {
  return step([&] {
    if (context.data == nullptr) fail(fleet_result::failure, text("ELI6"));
    oData = std::make_unique<data__400>(context, class_name_);
    oData->_add_table("sklady\\skdoda.dbf", skdoda::table.name);
    oData->_add_table(with_backslash(context.goTC.cfn_systemroot) + "service\\incislogin_cz.dbf", incislogin::alias);
    if (oData->_open_tables() == 1) return;
    fail(fleet_result::failure, oData->cErrorMessage.empty() ? text("ELI6") : oData->cErrorMessage);
  });
}

bool isc_refresh_login::aktualizuj_login() {
  // Table and file errors name paths and fields, never the values of a row.
  return step([&] {
    DataSession& session = *context.data;
    Table& suppliers = session.table(skdoda::table.name);
    const Table& list = session.table(incislogin::alias);
    const std::string company = at_width(context.goTC.oFirma.f_ico, incislogin::ico.width);

    std::vector<Row> rows;
    for (const Row& row : suppliers.all()) rows.push_back(row);
    for (Row& supplier : rows) {
      if (supplier[skdoda::znacka_id] != brand::first_distributor || text::trim(supplier[skdoda::jwsklm]).empty())
        continue;
      const std::string dealer = at_width(supplier[skdoda::jwsklm], incislogin::dealer.width);
      const std::string login = at_width(supplier[skdoda::wwwlogin], incislogin::login.width);
      const std::string password = at_width(supplier[skdoda::wwwpasw], incislogin::pwd.width);
      for (const Row& known : list.all()) {
        if (at_width(known[incislogin::ico], incislogin::ico.width) != company ||
            at_width(known[incislogin::dealer], incislogin::dealer.width) != dealer ||
            !text::equal_ignoring_case(at_width(known[incislogin::login], incislogin::login.width), login))
          continue;
        // The login can differ only in letter case; the password may differ altogether.
        if (at_width(known[incislogin::login], incislogin::login.width) != login)
          suppliers.set(supplier, skdoda::wwwlogin, known[incislogin::login]);
        if (at_width(known[incislogin::pwd], incislogin::pwd.width) != password)
          suppliers.set(supplier, skdoda::wwwpasw, known[incislogin::pwd]);
        break;
      }
    }
    // The marker's folder may not be there yet on a fresh station.
    const std::string marker = real(cLogFile);
    io::make_folders(io::folder_of(marker));
    io::write_file(marker, "Provedeno");
  });
}

}  // namespace dilna
