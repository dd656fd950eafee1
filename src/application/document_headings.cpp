#include "application/document_headings.h"

#include <string_view>

#include "application/app_paths.h"
#include "application/application_object.h"
#include "application/session_switch.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "schema/workshop_admin.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* headings_path = "servis\\ciselnik\\pop_dokl.dbf";

struct DefaultHeading {
  Int area;
  Int id;
  std::string_view name_key;
  std::string_view text_key;
};

constexpr DefaultHeading default_headings[] = {
    {1, 101, "1061093", "1061093"},   {1, 102, "10631866", "10631866"}, {1, 103, "1062231", "1062231"},
    {1, 104, "10631867", "10631868"}, {1, 105, "10631869", "10631870"}, {1, 106, "10631871", "10631871"},
    {2, 201, "1062464", "1062464"},   {2, 202, "10610195", "10610195"}, {2, 203, "1061722", "1061722"},
    {2, 204, "10631874", "10631874"}, {2, 205, "1061694", "1061694"},
};

// A second instance of the table under an alias of its own, closed with the object; the
// selected alias comes back.
class OwnInstance {
 public:
  OwnInstance(DataSession& session, const std::filesystem::path& path) : session_(session), selection_(session) {
    for (int n = 1; alias_.empty(); ++n)
      if (const std::string alias = std::string(pop_dokl::table.name) + "_" + std::to_string(n);
          !session.is_open(alias))
        alias_ = alias;
    table_ = &session.open(path, {.alias = alias_});
  }
  ~OwnInstance() {
    if (session_.is_open(alias_)) session_.close(alias_);
  }
  OwnInstance(const OwnInstance&) = delete;
  OwnInstance& operator=(const OwnInstance&) = delete;
  Table& table() { return *table_; }
  const std::string& alias() const { return alias_; }

 private:
  DataSession& session_;
  SelectionKept selection_;  // a member: the selection comes back after the destructor closed the instance
  std::string alias_;
  Table* table_ = nullptr;
};

std::optional<std::string> heading(const Table& headings, Int area, const std::string& ident, Int id) {
  // The ident as the field stores it: cut to its width, without trailing blanks.
  const std::string key_ident = text::rtrim(text::left(ident, pop_dokl::pop_ident.width));
  if (auto row = headings.first(pop_dokl::OBIDENTID, area, key_ident, id)) return (*row)[pop_dokl::pop_popvl];
  return std::nullopt;
}

bool is_empty(const Table& table) {
  for (const Row& row : table.all()) {
    (void)row;
    return false;
  }
  return true;
}

}  // namespace

std::string dokl_nadp(Context& context, Int area, const std::string& ident, Int heading_id, HeadingFallback fallback) {
  // A table that does not open or default rows that cannot be stored are goApp's error event,
  // and the heading is empty.
  try {
    const std::filesystem::path path = real_path_below(context, context.goTC.cfn_dataroot, headings_path);
    if (!context.data->exists(path)) return {};
    OwnInstance instance(*context.data, path);
    if (is_empty(instance.table())) import(context, instance.alias());
    if (auto text = heading(instance.table(), area, ident, heading_id)) return *text;
    if (fallback == HeadingFallback::area_default)
      if (auto text = heading(instance.table(), area, "", heading_id)) return *text;
  } catch (const Error& e) {
    host_error(context, e);
  }
  return {};
}

void imp_pop_dokl(Context& context, const std::string& alias) {
  Table& headings = context.data->table(alias);
  for (const DefaultHeading& h : default_headings) {
    Row row = headings.append();
    headings.set(row, pop_dokl::pop_obl, h.area);
    headings.set(row, pop_dokl::pop_ident, "");
    headings.set(row, pop_dokl::pop_id, h.id);
    headings.set(row, pop_dokl::pop_popis, context.goLn.PS(h.name_key));
    headings.set(row, pop_dokl::pop_popvl, context.goLn.PS(h.text_key));
  }
  if (!headings.commit()) fail(error_number::update_conflict, "the default headings were not stored");
}

void import(Context& context, const std::string& alias) {
  // The method named "imp_" and the table's name: only the headings have default rows.
  const std::string name = text::lower(text::rtrim(context.data->table(alias).name()));
  if (text::right(name, 8) == pop_dokl::table.name) imp_pop_dokl(context, alias);
}

}  // namespace dilna
