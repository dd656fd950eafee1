#include "distributors/fleet/service_frame.h"

#include <fmt/format.h>

#include <chrono>

#include "base/text.h"
#include "host/distributor_settings.h"
#include "schema/job_orders.h"
#include "schema/warehouses.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

FleetService::FleetService(Context& host_context, std::string class_name)
    : context(host_context), class_name_(std::move(class_name)) {
  // The language object, the company context and the error handler are references of the
  // context, and the texts of every key group are loaded with the host's language object; so
  // the initialisation has nothing left that can fail.
  lInitialized = true;
}

void FleetService::fail(int code, std::string message) {
  iResult = code;
  cErrorMessage = std::move(message);
  throw ExpectedFailure{};
}

void FleetService::unexpected(const Error& error) {
  handle_quietly(context.goEr, class_name_, error, context.data_session_id);
  if (cErrorMessage.empty()) cErrorMessage = text("ELI5") + "\r\n\r\n" + error.what();
}

bool FleetService::step(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const ExpectedFailure&) {
    return false;
  } catch (const Error& error) {
    unexpected(error);
    return false;
  } catch (const std::exception& error) {
    unexpected(Error(error_number::general, error.what()));
    return false;
  }
}

int FleetService::finish(bool good) {
  oData.reset();
  if (good) {
    iResult = iResult == fleet_result::refused ? iResult : fleet_result::success;
  } else if (iResult != fleet_result::invalid && iResult != fleet_result::refused) {
    iResult = fleet_result::failure;
  }
  return iResult;
}

bool FleetService::open_data(std::span<const std::string_view> tables) {
  return step([&] {
    if (context.data == nullptr) fail(fleet_result::failure, text("ELI6"));
    oData = std::make_unique<data__400>(context, class_name_);
    for (std::string_view path : tables) oData->_add_table(path);
    if (oData->_open_tables() == 1) return;
    fail(fleet_result::failure, oData->cErrorMessage.empty() ? text("ELI6") : oData->cErrorMessage);
  });
}

Table& FleetService::table(std::string_view alias) const { return context.data->table(alias); }

Row FleetService::current_order() const { return table(aozak::table.name).current(); }

std::string archive_stamp(const DateTime& time) {
  const Date day = time.date();
  return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", day.year(), day.month(), day.day(), time.hour(), time.minute(),
                     time.second());
}

bool contains_ignoring_case(std::string_view haystack, std::string_view needle) {
  return text::upper(haystack).find(text::upper(needle)) != std::string::npos;
}

RowRange suppliers_in_table_order(const Table& suppliers) {
  for (const Tag& tag : skdoda::tags)
    if (text::equal_ignoring_case(tag.name, suppliers.order())) return suppliers.all(tag);
  return suppliers.all();
}

DistributorCredentials FleetService::credentials() const {
  for (const Row& row : suppliers_in_table_order(table(skdoda::table.name))) {
    if (row[skdoda::znacka_id] != brand::first_distributor) continue;
    DistributorCredentials found{text::trim(row[skdoda::jwsklm]), text::trim(row[skdoda::wwwlogin]),
                                 text::trim(row[skdoda::wwwpasw]), row[skdoda::d_id]};
    if (!found.dealer.empty() && !found.login.empty() && !found.password.empty()) return found;
  }
  return {};
}

std::string FleetService::get_statkod() const { return distributor_country_code(context.goTC.iNarodSpec); }

std::unique_ptr<frmKomunik400> FleetService::call_service(std::string_view service, const DistributorCredentials& who,
                                                          const ServiceParameters& parameters) const {
  if (context.modules.distributor == nullptr)
    dilna::fail(error_number::general, "Modul distributora není nainstalován (frmKomunik400)");
  auto form = context.modules.distributor->create_frmKomunik400(who.login, who.password);
  if (!form) dilna::fail(error_number::general, "Komunikační formulář distributora nelze vytvořit (frmKomunik400)");
  form->show();
  form->do_(service, parameters);
  return form;
}

void FleetService::error_box(std::string_view key, std::string_view title, std::string_view message) const {
  context.ui.message_box(
      {.text = text(key) + "   \r\n" + std::string(message), .style = box_style::stop_icon, .title = text(title)});
}

void FleetService::information_box(std::string_view key, std::string_view title) const {
  context.ui.message_box({.text = text(key) + "   ",
                          .style = box_style::information_icon,
                          .title = text(title),
                          .timeout = std::chrono::milliseconds(5000)});
}

}  // namespace dilna
