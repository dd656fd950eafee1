/*
 * Lists a customer's and a vehicle's other open orders, passes an order to a partner's XML export
 * and adds a right to stored rights lists. Both list functions unpack the 8-byte key, ask the
 * user's setting which lists are wanted and share one procedure, differing only in the style they
 * pass. An export is picked from a fixed table by action and by account or company code, then
 * called by method name on the support module. The rights upgrade stores the rights first and
 * records its script row only after that has succeeded.
 */
#include "application/order_services.h"

#include <algorithm>
#include <vector>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/session_switch.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "host/job_order_view.h"
#include "host/support_module.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "schema/workshop_admin.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// ---- Other open orders.

Int key_part(const std::string& key, std::size_t offset) {
  // A key too short for this part reads as id 0, which for the vehicle means that no list is made.
  if (key.size() < offset + 4) return 0;
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits = bits << 8 | static_cast<unsigned char>(key[offset + i]);
  // Undoes the inverted sign bit of customer_vehicle_key: bytes 80 00 00 05 give 5, and 7F FF FF
  // FF give -1.
  return static_cast<std::int32_t>(bits ^ 0x80000000u);
}

// How the host's variant differs from the general procedure.
struct ListStyle {
  std::size_t limit = 0;  // 0: no limit
  std::string more;       // the line after the limit
  // An order number left out of the vehicle's list only; empty leaves out none.
  std::string skipped_vehicle_order;
  std::string after_heading = "\r\n";
};

// Which lists the user's setting o_otevzakk asks for.
struct Wanted {
  bool customer = false;
  bool vehicle = false;
};

// Without the application object, its settings record, the field or an integer value in it, both
// lists are wanted. A stored number outside 0 to 3 turns both off, so a missing setting and an
// unknown one act in opposite ways.
Wanted wanted_lists(const Context& context) {
  const auto* app = dynamic_cast<const app_serw*>(context.goApp);
  if (app == nullptr || !app->oZakOsna || !app->oZakOsna->has(osnaza_f::o_otevzakk)) return {true, true};
  const Value setting = app->oZakOsna->value(osnaza_f::o_otevzakk.name);
  const Int* choice = setting.get_if<Int>();
  if (choice == nullptr) return {true, true};
  switch (*choice) {
    case 0:
    case 3:
      return {true, true};
    case 1:
      return {false, true};
    case 2:
      return {true, false};
    default:
      return {};
  }
}

std::vector<std::string> open_numbers(const Table& orders, const Tag& tag, Int id, const std::string& own,
                                      const std::string& skipped) {
  std::vector<std::string> numbers;
  for (const Row& row : orders.find(tag, id)) {
    const std::string number = row[aozak::czak];
    // An order counts as open while its adatfa is empty. The order being worked on is not reported
    // as another one.
    if (!row[aozak::adatfa].empty() || number == own) continue;
    if (!skipped.empty() && number == skipped) continue;
    numbers.push_back(number);
  }
  // The rows are found by customer or vehicle id; sorting puts the numbers in text order, which
  // also decides which ones a limit cuts off.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string listed(const std::vector<std::string>& numbers, const ListStyle& style) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Tested before a number is added, so the extra line appears only when something is left out:
    // with a limit of 15, 15 numbers are listed without it, while 16 give 15 numbers and then the
    // line.
    if (style.limit != 0 && i == style.limit) {
      text += "\r\n" + style.more + "\r\n";
      break;
    }
    text += " • " + numbers[i] + "\r\n";
  }
  return text;
}

std::string other_open_orders(Context& context, const Table& orders, const std::string& key, const Value& order_number,
                              const ListStyle& style) {
  // An order without a text number is compared as eight blanks, so only rows whose number is blank
  // are taken for it.
  const std::string own = order_number.is<Text>() ? order_number.get<Text>() : std::string(8, ' ');
  const Int customer = key_part(key, 0);
  const Int vehicle = key_part(key, 4);
  const Wanted wanted = wanted_lists(context);
  std::string text;
  if (wanted.customer) {
    const auto numbers = open_numbers(orders, aozak::Z_ID, customer, own, "");
    if (!numbers.empty()) text += context.goLn.PS("1061515") + style.after_heading + listed(numbers, style) + "\r\n";
  }
  if (wanted.vehicle && vehicle != 0) {
    const auto numbers = open_numbers(orders, aozak::V_ID, vehicle, own, style.skipped_vehicle_order);
    if (!numbers.empty()) text += context.goLn.PS("1061516") + style.after_heading + listed(numbers, style) + "\r\n";
  }
  return text;
}

// ---- Rights upgrade.

constexpr std::string_view upgrade_rights_alias = "uzivatel_upgrade";  // the upgrade's own instance of the rights
constexpr Int workshop_application = 106;                              // apl_id of the workshop's rights
constexpr Int job_order_rights = 3;                                    // upp_1id of its job-order rights

// ---- Partner exports.

struct PartnerExport {
  const char* action;
  const char* account_code;  // empty: by the company code
  const char* company_code;
  const char* method;
  bool only_when_present;  // the support module may lack the method
  bool fleet_only;         // the first distributor's: only fleet orders, and its result checked
};

// The order of the rows matters, as the first match is taken: on closing, account PLOV with
// company ZOFU gets Xml_Faktura_Zofu, because that row stands before the PLOV one.
constexpr PartnerExport partner_exports[] = {
    {partner_action::order_created, "Z7", "", "Xml_Zakazka_Z7", false, false},
    {partner_action::order_created, "MIRKA", "", "Xml_Zakazka_Z7", false, false},
    {partner_action::order_closed, "Z7", "", "Xml_Faktura_Z7", false, false},
    {partner_action::order_closed, "", "ZOFU", "Xml_Faktura_Zofu", true, false},
    {partner_action::order_closed, "PLOV", "", "Xml_Faktura_Plov", false, false},
    {partner_action::order_closed, "MIRKA", "", "Xml_Faktura_Z7", false, false},
    {partner_action::order_closed, "ELIT", "", "Xml_Faktura_Elit", false, true},
};

const PartnerExport* chosen_export(const Context& context, const std::string& action) {
  for (const PartnerExport& e : partner_exports) {
    if (action != e.action) continue;
    // A row is matched by one code only: the company code is looked at just when the row's account
    // code is empty.
    const bool by_account = *e.account_code != '\0';
    const std::string& code = by_account ? context.goTC.cKodUcta : context.goTC.cKodFirmy;
    if (text::equal_trimmed(code, by_account ? e.account_code : e.company_code)) return &e;
  }
  return nullptr;
}

void run_export(Context& context, const PartnerExport& chosen, JobOrderView& order) {
  if (chosen.fleet_only && text::trim(order.zak_fleet()).empty()) return;
  const std::unique_ptr<PartnerXmlExport> made_xml = context.modules.support->create_xml();
  PartnerXmlExport& xml = made(made_xml, "xml");
  if (chosen.only_when_present && !xml.has_method(chosen.method)) return;
  xml.call(chosen.method, order);
  if (!chosen.fleet_only) return;
  const std::optional<int> result = xml.iElitFleetResult();
  const std::optional<std::string> message = xml.cElitFleetErrMes();
  // A message is shown only when the export has set both a result and a text and the result is not
  // 1. A blank text is replaced by a general one.
  if (!result || !message || *result == 1) return;
  const std::string text = text::trim(*message).empty() ? context.goLn.PS("ELI21") : *message;
  context.ui.message_box({text + "   ", box_style::exclamation_icon, context.goLn.PS("ELI22"), {}});
}

}  // namespace

// Inverting the sign bit makes the bytes sort as the numbers do: -1 becomes 7F FF FF FF and 0
// becomes 80 00 00 00. Customer 5 with vehicle 0 gives 80 00 00 05 80 00 00 00. key_part reads the
// same layout back, so the two must change together.
std::string customer_vehicle_key(Int customer_id, Int vehicle_id) {
  std::string key;
  for (Int id : {customer_id, vehicle_id}) {
    const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(id)) ^ 0x80000000u;
    for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>(bits >> shift & 0xff);
  }
  return key;
}

std::string KONTROLA_ZAKAZEK(Context& context, const Table& orders, const std::string& key, const Value& order_number) {
  return other_open_orders(context, orders, key, order_number, ListStyle{});
}

std::string kontrola_zakazek(Context& context, const std::string& key, const Value& order_number,
                             DataSession* session) {
  DataSession& data = session != nullptr ? *session : *context.data;
  // The values follow the field order of ListStyle: limit, the line after it, the skipped vehicle
  // order, the text after a heading. The skipped number comes from the language texts and must
  // equal the stored czak exactly to have an effect.
  ListStyle style{15, context.goLn.PS("10633273"), context.goLn.PS("1061985"), "\r\n\r\n"};
  return other_open_orders(context, data.table(aozak::table.name), key, order_number, style);
}

void gen_xml(Context& context, const std::string& action, JobOrderView& order, DataSession* session) {
  // The support module's export reads the order's tables in the session it was given.
  SessionSwitch in_session(context, session);
  // A failure inside the step is recorded and not passed on, so an export that fails does not stop
  // the host's work on the order.
  recorded_step(context, "goApp", [&] {
    const PartnerExport* chosen = chosen_export(context, action);
    // An action or installation without a partner row, or a host without the support module, ends
    // here with nothing exported.
    if (chosen == nullptr || context.modules.support == nullptr) return;
    run_export(context, *chosen, order);
  });
}

void skript_tvorba_dbps(Context& context) {
  recorded_step(context, "goApp", [&] {
    TableCloser tables(*context.data);
    // An instance of its own: the host's may hold changes it has not saved, and the upgrade
    // must neither store nor drop them.
    Table& rights =
        tables.use(upgrade_rights_alias, real_path_below(context, context.goTC.cfn_dataroot, "uzivatel\\uzivpp_d.dbf"));
    for (Row row : rights.all().all()) {
      if (row[uzivpp_d::apl_id] != workshop_application || row[uzivpp_d::upp_1id] != job_order_rights) continue;
      // Rights are counted from 1; a list shorter than the position holds a blank there.
      const std::size_t credit_notes = order_right::create_credit_note_orders - 1;
      std::string list = row[uzivpp_d::upp_sezn];
      // The list must reach the position before it can be split there: were the right the fifth,
      // offset 4, a list of "11" would be padded to five characters.
      if (text::length(list) <= credit_notes) list = text::padded(list, credit_notes + 1);
      // A position that already holds a value is kept, so a right set earlier is not overwritten.
      if (text::char_at(list, credit_notes) != " ") continue;
      // The user's own create-orders character is copied, not a fixed value, so a user without
      // that right does not gain the new one.
      const std::string may_create = text::char_at(list, order_right::create_orders - 1);
      list = text::left(list, credit_notes) + may_create + text::mid(list, credit_notes + 1);
      rights.set(row, uzivpp_d::upp_sezn, list);
    }
    // Must come before the script row: a failure here leaves the step, and the upgrade is not
    // recorded as done.
    if (!rights.commit()) fail(error_number::update_conflict, "the rights were not stored");
    Table& scripts = context.data->table(skripty::table.name);
    Row done = scripts.append();
    scripts.set(done, skripty::kod, "TVORBA_DBPS");
    // The host's table: only the upgrade's row is stored, the host's own changes stay pending.
    if (!scripts.commit_row(done)) fail(error_number::update_conflict, "the script row was not stored");
  });
}

}  // namespace dilna
