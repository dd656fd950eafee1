/*
 * Finds a customer's e-mail address by handing the invoice's customer ids to the support module
 * and reading the cursors it returns. customer_email checks the option and the module, then
 * looked_up_email fills the id cursor, calls the module and reads the results through first_value.
 * The cursors are shared by name within the data session, so old results are closed before each
 * lookup and the id cursor after it.
 */
#include "accounting/exports/xml/customer_email.h"

#include <set>

#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "host/support_module.h"
#include "schema/customer_cursors.h"
#include "schema/invoices.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::document_xml {

namespace {

// The first row's value of a field of a cursor, trimmed; empty when the cursor is missing.
Text first_value(DataSession& session, std::string_view alias, const Field<Text>& field) {
  Table* cursor = session.find(alias);
  if (cursor == nullptr) return {};
  for (const Row& row : cursor->all()) {
    const Value value = row.value(field.name);  // the module's cursor may lack the field
    // Returns within the first pass, so later rows are never read. A value that is not text counts
    // as no address.
    return value.is<Text>() ? text::trim(value.get<Text>()) : Text{};
  }
  return {};
}

Text looked_up_email(Context& context, SupportModule& support, Int id_fak) {
  DataSession& session = *context.data;
  // Cursors of an earlier lookup must not answer for this one.
  session.close(curseznam::table.name);
  session.close(curkontakty::table.name);
  Table& ids = session.create_cursor(sezaz1::table.name, sezaz1::table);
  // The set drops duplicates: headers with customers 7, 7 and 9 give two rows in the id cursor.
  std::set<Int> customers;
  for (const Row& header : session.table(fi_hlav::table.name).find(fi_hlav::XID_FAK, id_fak))
    customers.insert(header[fi_hlav::id_organ]);
  for (const Int customer : customers) {
    Row row = ids.append();
    ids.set(row, sezaz1::id_organ, customer);
  }
  // The module is told the ids by cursor and field name, so sezaz1 must be filled before this
  // call.
  support._zakaznik_cursor({.cKey = "z_id",
                            .eValue = "sezaz1.id_organ",
                            .iKontakty = 1,
                            .cAlias_out = std::string(curseznam::table.name),
                            .cAlias_out_kontakty = std::string(curkontakty::table.name),
                            .DataSessionID = context.data_session_id},
                           session);
  if (!session.is_open(curseznam::table.name)) return {};
  const Text own = first_value(session, curseznam::table.name, curseznam::z_azef);
  return own.empty() ? first_value(session, curkontakty::table.name, curkontakty::email) : own;
}

}  // namespace

Text customer_email(Context& context, const Text& mail_option, Int id_fak) {
  if (!text::at(text::lower(mail_option), "mail")) return {};
  SupportModule* support = context.modules.support;
  if (support == nullptr) return {};
  Text email;
  try {
    email = looked_up_email(context, *support, id_fak);
  } catch (const Error&) {
    email.clear();
  } catch (const std::exception&) {
    email.clear();
  }
  // Reached after a failed lookup too, since the errors above are swallowed; the id cursor is
  // closed and the headers are selected either way.
  DataSession& session = *context.data;
  session.close(sezaz1::table.name);
  if (session.is_open(fi_hlav::table.name)) session.select(fi_hlav::table.name);
  return email;
}

}  // namespace dilna::document_xml
