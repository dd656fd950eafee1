// The brand settings records, one block per brand, and the identity record.
#include "application/brand_settings.h"

#include <fmt/format.h>

#include <chrono>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "host/progress_window.h"
#include "schema/settings.h"
#include "tables/table.h"

namespace dilna {
namespace {

enum class KeyedBy { company, user, first_row };
enum class WithoutRow { holds_false, blank_record };

struct BrandBlock {
  int brand;
  const char* record;
  const char* path;  // below the data root
  const char* alias;
  KeyedBy key;
  const char* missing_text;   // language key; null: a missing table is silent
  const char* unopened_text;  // language key
  bool spaced;                // three blanks follow the text
  WithoutRow without_row;
};

// In the order they run.
constexpr BrandBlock blocks[] = {
    {1, "EWANET", "001\\Free\\EWANET.dbf", "EWANET", KeyedBy::user, "10610353", "10610354", false,
     WithoutRow::blank_record},
    {1, "goSet001", "001\\Free\\Nast_001.dbf", "Nast_001", KeyedBy::company, nullptr, "10631884", false,
     WithoutRow::holds_false},
    {200, "EWANET", "200\\Free\\EWANET.dbf", "EWANET", KeyedBy::user, "10610353", "10610354", false,
     WithoutRow::blank_record},
    {7, "goSet007", "007\\Free\\Nast_007.dbf", "Nast_007", KeyedBy::company, "10631877", "10631880", false,
     WithoutRow::holds_false},
    {77, "goSet007", "077\\Free\\Nast_007.dbf", "Nast_007", KeyedBy::company, "10631877", "10631880", false,
     WithoutRow::holds_false},
    {31, "goSet031", "031\\Free\\Nast_031.dbf", "Nast_031", KeyedBy::company, "10631881", "10631884", false,
     WithoutRow::holds_false},
    {16, "goSet016", "016\\Free\\Nastnora.dbf", "Nast_016", KeyedBy::company, "10631885", "10631888", false,
     WithoutRow::holds_false},
    {18, "goSet018", "018\\Free\\Nastnora.dbf", "Nast_018", KeyedBy::company, "10631889", "10631892", false,
     WithoutRow::holds_false},
    {10, "goSet010", "010\\Free\\Nastnora.dbf", "Nast_010", KeyedBy::company, "10631893", "10631896", false,
     WithoutRow::holds_false},
    {17, "goSet017", "017\\Free\\Nastnora.dbf", "Nast_017", KeyedBy::company, "10631893", "10631896", false,
     WithoutRow::holds_false},
    {35, "goSet035", "035\\Free\\Nast_035.dbf", "Nast_035", KeyedBy::company, "10633274", "10633277", true,
     WithoutRow::holds_false},
    {26, "ASA_NET", "026\\Free\\ASA.dbf", "ASA", KeyedBy::user, "10620969", "10620970", false,
     WithoutRow::blank_record},
    {27, "goSet027", "027\\Free\\Nast_027.dbf", "Nast_027", KeyedBy::company, "10620948", "10620949", true,
     WithoutRow::blank_record},
    {28, "goSet028", "028\\Free\\Nast_028.dbf", "Nast_028", KeyedBy::company, "10633278", "10633279", true,
     WithoutRow::blank_record},
    {400, "goSet400", "400\\Free\\Nast_400.dbf", "Nast_400", KeyedBy::company, "10631897", "10631900", false,
     WithoutRow::holds_false},
    {3, "goSet003", "003\\Free\\Nast_003.dbf", "Nast_003", KeyedBy::first_row, nullptr, "10631901", false,
     WithoutRow::holds_false},
    {600, "goSet600", "600\\Free\\Nast_600.dbf", "Nast_600", KeyedBy::company, "10610355", "10631900", false,
     WithoutRow::holds_false},
    {5, "goSet005", "005\\Free\\Nast_005.dbf", "Nast_005", KeyedBy::company, "10633234", "10633233", false,
     WithoutRow::blank_record},
};

constexpr const char* identity_path = "Service\\IdentTc.dbf";

std::string brand_digits(int brand) { return fmt::format("{:03d}", brand); }

bool served(const BrandRecords& brands, int brand) {
  return brands._znacpodpory.find(brand_digits(brand) + ",") != std::string::npos;
}

// The brand messages inform and close by themselves; the caller's progress window steps
// aside while one is shown.
void inform(Context& context, ProgressWindow* progress, std::string text) {
  if (progress != nullptr) progress->hide();
  context.ui.message_box({std::move(text), box_style::information_icon, "", std::chrono::milliseconds(5000)});
  if (progress != nullptr) progress->show(2);
}

std::string spaced(const BrandBlock& block, const std::string& text) { return block.spaced ? text + "   " : text; }

Int int_of(const Row& row, std::string_view field) {
  const Value v = row.value(field);
  return v.is<Int>() ? v.get<Int>() : 0;
}

// The rows of the key that are not marked deleted, in table order.
std::vector<Row> rows_of(const Table& table, std::string_view key_field, Int key) {
  std::vector<Row> rows;
  for (const Row& row : table.all())
    if (!row.deleted() && int_of(row, key_field) == key) rows.push_back(row);
  return rows;
}

// The first live row of the whole table, or the blank row past its end.
Row first_row(const Table& table) { return first_live_row(table).value_or(table.blank()); }

// The record a block makes from its table: none when it holds false.
std::optional<Record> block_record(const BrandBlock& block, const Table& table, const Context& context) {
  if (block.key == KeyedBy::first_row) return Record(first_row(table));
  const Int company = context.goTC.oFirma.f_id;
  const Int key = block.key == KeyedBy::user ? context.goTC.uzi_id : company;
  // by name: each block's table has a layout of its own, keyed by a field of one of these names
  const std::vector<Row> rows = rows_of(table, block.key == KeyedBy::user ? "uzi_id" : "f_id", key);  // by name
  if (rows.empty() && key != 0) {
    if (block.without_row == WithoutRow::blank_record) return Record(table.blank());
    return std::nullopt;
  }
  // Only an empty company id lifts the limit; a limit that finds no row copies the blank row
  // past the end, never another key's row.
  if (company == 0) return Record(first_row(table));
  return Record(rows.empty() ? table.blank() : rows.front());
}

void run_block(const BrandBlock& block, app_serw& app, Context& context, ProgressWindow* progress) {
  BrandRecords& brands = app.brands;
  brands.records.erase(block.record);  // a failed reload leaves no stale record behind
  const std::string suite_path = with_backslash(app.paths.cfn_dataroot) + block.path;
  const std::filesystem::path path = real_path(context, suite_path);
  DataSession& session = *context.data;
  if (!session.exists(path)) {
    if (block.missing_text != nullptr)
      inform(context, progress, spaced(block, context.goLn.PS(block.missing_text)) + "\n" + suite_path);
    return;
  }
  TableCloser tables(session);
  Table* table = nullptr;
  try {
    table = &tables.use(block.alias, path);
  } catch (const dilna::Error&) {
    inform(context, progress, spaced(block, context.goLn.PS(block.unopened_text)));
    return;
  }
  brands.records[block.record] = std::nullopt;
  std::optional<Record> record = block_record(block, *table, context);
  // by name: the free folder is a member the record adds to its table's row
  if (record && block.brand == 7) record->set("_CestaFree", Value("007"));   // by name: as above
  if (record && block.brand == 77) record->set("_CestaFree", Value("077"));  // by name: as above
  brands.records[block.record] = std::move(record);
}

Record default_identity(const Context& context) {
  Record identity;
  identity.set(identtc::audatex, false);
  identity.set(identtc::bd000cz, false);
  identity.set(identtc::bd000sk, false);
  identity.set(identtc::bd005sk, false);
  identity.set(identtc::cebia, false);
  identity.set(identtc::ico, text::trim(context.goTC.oFirma.f_ico));
  identity.set(identtc::worksid, Text{});
  identity.set(identtc::tech1_id, Int{0});
  identity.set(identtc::tech2_id, Int{0});
  identity.set(identtc::cebiatypz, Text{});
  return identity;
}

// The identity row of the company; the table stays open, limited to the company's rows.
std::optional<Record> stored_identity(Context& context) {
  const std::filesystem::path path = real_path_below(context, context.goTC.cfn_systemroot, identity_path);
  DataSession& session = *context.data;
  if (!session.exists(path)) return std::nullopt;
  Table* table = session.find(identtc::table.name);
  if (table == nullptr) {
    try {
      table = &session.open(path, {.alias = std::string(identtc::table.name)});
    } catch (const dilna::Error&) {
      return std::nullopt;
    }
  }
  const std::string ico = text::trim(context.goTC.oFirma.f_ico);
  auto of_company = [ico](const Row& row) { return text::trim(row[identtc::ico]) == ico; };
  table->set_filter(of_company);
  Record identity(table->blank());
  for (const Row& row : table->all())
    if (!row.deleted() && of_company(row)) {
      identity = Record(row);
      break;
    }
  if (!identity.has(identtc::bd000cz)) {
    identity.set(identtc::bd000cz, false);
    identity.set(identtc::bd000sk, false);
    identity.set(identtc::bd005sk, false);
  }
  return identity;
}

}  // namespace

const Record* BrandRecords::find(std::string_view name) const {
  auto it = records.find(name);
  if (it == records.end() || !it->second) return nullptr;
  return &*it->second;
}

void _naplnobjektyznacek(app_serw& app, Context& context, ProgressWindow* loMesaage) {
  BrandRecords& brands = app.brands;
  brands._znacpodpory.clear();
  for (const std::string& listed : served_brands(context))
    brands._znacpodpory += fmt::format("{:0>3},", text::trim(listed));
  for (const BrandBlock& block : blocks) {
    if (!served(brands, block.brand)) continue;
    if (block.brand == 77 && served(brands, 7)) continue;
    app.step(context, "_naplnobjektyznacek", [&] { run_block(block, app, context, loMesaage); });
  }
  app.step(context, "_naplnobjektyznacek", [&] {
    std::optional<Record> identity = stored_identity(context);
    brands._system = identity ? std::move(*identity) : default_identity(context);
  });
}

}  // namespace dilna
