// The order form's lists of the orderer's contact persons and their connections, the
// customer's marketing marks, and the customer register tables opened for the host.
#include "application/app_paths.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_extras.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Fills the order form's contact and connection cursors from a customer card and raises the
// orderer's marketing flags. For each loaded customer both cursors are emptied, refilled by
// list_contacts and finally positioned by stand_on_order_contact, which finds the row through the
// -1 that list_contact wrote into z_id. A list that cannot be opened is skipped, so the rest still
// runs. Separately, database_zakazniku opens or closes a fixed set of register tables.
constexpr Int order_contact_mark = -1;

bool is_phone_kind(int kind) { return kind == 10 || kind == 20 || kind == 30; }

// A row per contact, filled from the card's members of the same names as the cursor's fields:
// a host's cursor may carry more of them or fewer.
void list_contact(Table& contacts, const CardContact& contact, bool order_contact) {
  namespace k = ckontakty;
  const std::pair<const FieldInfo*, Value> members[] = {{&k::zk_id, Value(contact.zk_id)},
                                                        {&k::zk_prijmeni, Value(contact.zk_prijmeni)},
                                                        {&k::zk_jmeno1, Value(contact.zk_jmeno1)},
                                                        {&k::zk_titul1, Value(contact.zk_titul1)},
                                                        {&k::zk_jmeno2, Value(contact.zk_jmeno2)},
                                                        {&k::zk_titul2, Value(contact.zk_titul2)},
                                                        {&k::zk_oslov, Value(contact.zk_oslov)},
                                                        {&k::zk_rc, Value(contact.zk_rc)},
                                                        {&k::zk_cop, Value(contact.zk_cop)},
                                                        {&k::zk_datnar, Value(contact.zk_datnar)},
                                                        {&k::z_id, Value(order_contact ? order_contact_mark : Int{0})}};
  Row row = contacts.append();
  // A field the cursor lacks is skipped, so a smaller host cursor still gets its row.
  for (const auto& [field, value] : members)
    if (contacts.has(*field)) contacts.set_value(row, field->name, value);
}

// Rows tie to their contact by zk_id alone, and the text arrives already masked.
void list_connection(Table& connections, const CardContact& contact, const CardConnection& c, const Text& shown) {
  Row row = connections.append();
  connections.set(row, cspojeni::zk_id, contact.zk_id);
  connections.set(row, cspojeni::zs_typ, Int{c.kind});
  connections.set(row, cspojeni::zs_spoj, shown);
}

// Each name serves as both file name and alias, and opening and closing walk this same list.
constexpr std::string_view register_tables[] = {zakaz_ev::table.name, "zakadr_d", "zakaz_id", "zakaz_ko",
                                                "zakaz_rr",           "zakaz_rs", "zakaz_ts", "zakuct_d"};

}  // namespace

// Each X takes the next character of the value and other marks are copied as they stand.
// "123456789" in "XXX XXX XXX" gives "123 456 789". The loop ends with the shorter input: "1234"
// gives "123 4", and characters beyond the last X are left out.
Text with_picture(const Text& value, const Text& picture) {
  Text shown;
  std::size_t next = 0;
  const std::size_t length = text::length(value);
  for (std::size_t at = 0; at < text::length(picture) && next < length; ++at) {
    const Text mark = text::mid(picture, at, 1);
    shown += mark == "X" ? text::mid(value, next++, 1) : mark;
  }
  return shown;
}

void empty_contact_lists(JobOrder& order) {
  for (std::string_view alias : {cspojeni::table.name, ckontakty::table.name})
    if (Table* list = open_alias(order.context, alias))
      for (Row row : list->all()) list->remove(row);
}

void list_contacts(JobOrder& order, const CustomerCard& card) {
  Table* contacts = open_alias(order.context, ckontakty::table.name);
  Table* connections = open_alias(order.context, cspojeni::table.name);
  for (const CardContact& contact : card.contacts) {
    // The order's contact id must be settled before this, as take_contacts does, or the wrong row
    // gets the mark.
    const bool order_contact = contact.zk_id == order.s.order.v_k_id;
    if (contacts != nullptr) list_contact(*contacts, contact, order_contact);
    // Skips only the connections; the remaining contacts still need their rows.
    if (connections == nullptr) continue;
    for (const CardConnection& c : contact.aTelSpoj) {
      // Only the order contact's phone kinds are masked; other connections keep the card's text.
      const bool masked = order_contact && is_phone_kind(c.kind);
      list_connection(*connections, contact, c,
                      masked ? with_picture(c.zs_spoj, order.s.switches.cEZ_TS_MASK) : c.zs_spoj);
    }
  }
}

void stand_on_order_contact(JobOrder& order) {
  Table* contacts = open_alias(order.context, ckontakty::table.name);
  if (contacts == nullptr) return;
  // Without a marked row the cursor stays where it was.
  if (std::optional<Row> row = contacts->first(ckontakty::Z_ID, order_contact_mark)) contacts->go(row->recno());
}

void marketing_marks(JobOrder& order) {
  Table* market = open_alias(order.context, zakaznik_market::table.name);
  if (market == nullptr) return;
  // The switch lSeekID_Hoxa only chose between the tag and a walk, which find the same row.
  const std::optional<Row> row = market->first(zakaznik_market::ID_HOXA, order.s.prepared.z_id);
  if (!row) return;
  Orderer& o = order.s.order.orderer;
  // Both flags are only ever raised here, so an empty mark leaves an earlier true in place.
  if (!text::trim((*row)[zakaznik_market::h_text]).empty()) o.MaPoznVMarketu = true;
  if ((*row)[zakaznik_market::h_vrpost]) o.PostaVraci = true;
}

bool database_zakazniku(JobOrder& order, std::string_view action) {
  DataSession& session = *order.context.data;
  // Case and outer spaces are ignored, and every action other than OPEN closes.
  if (text::upper(text::trim(Text(action))) == "OPEN") {
    try {
      for (std::string_view name : register_tables)
        session.open(real_path_below(order.context, order.context.goTC.cfn_dataroot_1,
                                     "zakaznik\\" + std::string(name) + ".dbf"),
                     {.alias = std::string(name)});
    } catch (const Error&) {
      return false;  // the tables opened before stay open
    }
    return true;
  }
  // Checking each table lets this also close what a partly failed OPEN left behind.
  for (std::string_view name : register_tables)
    if (session.is_open(name)) session.close(name);
  if (session.is_database_open("ZAKAZNIK")) {
    // The name is read before closing so that the caller's current database can be set again,
    // unless there was none or it was the one closed.
    const std::string before = session.current_database();
    session.close_database("ZAKAZNIK");
    if (!before.empty() && !text::equal_ignoring_case(before, "ZAKAZNIK")) session.set_current_database(before);
  }
  return true;
}

}  // namespace dilna
