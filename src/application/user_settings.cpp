// The user's personal job-order settings and their creation from the defaults.
#include "application/user_settings.h"

#include <fmt/format.h>

#include <charconv>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/filled_row.h"
#include "application/session_switch.h"
#include "application/table_closer.h"
#include "application/value_texts.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* settings_path = "Servis\\Free\\OsNaZa_f.DBF";
constexpr const char* defaults_path = "Servis\\Ciselnik\\defset.dbf";
constexpr std::string_view own_settings_alias = "osnaza_f_new";  // the new row's own instance of the settings
constexpr Int personal_settings_defaults = 1;                    // ds_typ of the defaults of a personal settings row

// The settings tables stay open after the call; a caller's own stay as they are.
Table& open_unless_open(Context& context, std::string_view alias, const char* path) {
  return open_unless_open(*context.data, alias, real_path_below(context, context.goTC.cfn_dataroot, path));
}

std::optional<int> bit_number(std::string_view text) {
  const std::string t = text::trim(text);
  if (t.empty()) return std::nullopt;
  int n = -1;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc{} || end != t.data() + t.size()) return -1;
  return n;
}

// One default onto the new row's record: a whole field from its text, or one bit of a number.
void apply_default(Record& record, const Row& entry) {
  const std::string member = text::trim(entry[defset::property]);
  if (member.empty() || !record.has(member)) return;
  const std::string value = entry[defset::value];
  const std::optional<int> bit = bit_number(entry[defset::bit]);
  if (!bit) {
    string2value(value, record, member);
    return;
  }
  const Value current = record.value(member);
  if (!current.is<Int>() || *bit < 0 || *bit > 31) return;
  const std::string flag = text::upper(text::trim(value));
  const Int mask = Int{1} << *bit;
  const Int bits = current.get<Int>();
  record.set(member, Value(flag == "1" || flag == ".T." ? bits | mask : bits & ~mask));
}

// Stores the new row, whole or not at all, through an instance of its own: the caller's
// instance may hold rows the caller has not saved, which storing the new row must neither store
// nor drop. The caller's instance then stands on the stored row.
void append_settings_row(Context& context, Table& settings, const Record& record) {
  TableCloser own(*context.data);
  Table& writing = own.use(own_settings_alias, real_path_below(context, context.goTC.cfn_dataroot, settings_path));
  append_filled(writing, [&](Row& row) {
    for (const std::string& name : record.names())
      if (record.row().has(name)) writing.set_value(row, name, record.value(name));
  });
  if (std::optional<Row> stored = settings.first(osnaza_f::UZI_ID, record[osnaza_f::uzi_id]))
    settings.go(stored->recno());
}

std::string conflict_text(const dilna::Error& e) {
  return fmt::format("Konflikt:\r\nP: {}\r\nL: {}\r\nE: {} - {}", e.procedure(), e.line(), e.number(), e.what());
}

}  // namespace

bool zaloz_uzivatele_osnazak(app_serw&, Context& context, std::optional<Int> user_id, DataSession* session,
                             std::string& error) {
  if (!user_id) return false;
  error.clear();
  SessionSwitch in_session(context, session);
  try {
    Table& settings = open_unless_open(context, osnaza_f::table.name, settings_path);
    Table& defaults = open_unless_open(context, defset::table.name, defaults_path);
    if (std::optional<Row> own = settings.first(osnaza_f::UZI_ID, *user_id)) {
      settings.go(own->recno());
      return true;
    }
    Record record(settings.blank());
    record.set(osnaza_f::uzi_id, *user_id);
    for (const Row& entry : defaults.all())
      if (entry[defset::ds_typ] == personal_settings_defaults) apply_default(record, entry);
    append_settings_row(context, settings, record);
    return true;
  } catch (const dilna::Error& e) {
    if (e.number() != error_number::user_error) {
      handle_quietly(context.goEr, "goApp", e, context.data_session_id);
      error = conflict_text(e);
    }
    return false;
  }
}

void osobni_nastaveni(app_serw& app, Context& context) {
  app.oZakOsna.reset();
  TableCloser tables(*context.data);
  Table* settings = nullptr;
  try {
    settings = &tables.use(osnaza_f::table.name, real_path_below(context, context.goTC.cfn_dataroot, settings_path));
  } catch (const dilna::Error&) {
    return;  // without the table the user has no personal settings, and nobody is told
  }
  std::string error;
  const Int user = context.goTC.uzi_id;
  std::optional<Row> own;
  if (zaloz_uzivatele_osnazak(app, context, user, nullptr, error)) own = settings->first(osnaza_f::UZI_ID, user);
  app.oZakOsna = own ? Record(*own) : Record(settings->blank());
}

}  // namespace dilna
