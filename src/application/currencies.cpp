// The currencies: the home one by the national variant, the foreign ones from the currency
// list with the host's rates.
#include "application/currencies.h"

#include <algorithm>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* currency_list_path = "free\\csmeny_f.dbf";
constexpr int slovak = 2;  // national variants that have a home currency other than the crown
constexpr int polish = 3;

struct Home {
  const char* code;
  const char* symbol;
  const char* name;
};

bool euro_applies(const Context& context) {
  const TechnicalContext& tc = context.goTC;
  if (!tc.op_knm2e || tc.a_datDZC.size() < 2 || tc.a_datDZC[1].empty()) return false;
  return context.clock.local_now().date() >= tc.a_datDZC[1];
}

Home home_currency(const Context& context) {
  switch (context.goTC.iNarodSpec) {
    case slovak:
      return euro_applies(context) ? Home{"EUR", "€", "Euro"} : Home{"SKK", "Sk", "Slovenská koruna"};
    case polish:
      return {"PLN", "zł", "Polski złoty"};
    default:
      return {"CZK", "Kč", "Česká koruna"};
  }
}

Record home_record(const Context& context) {
  const Home home = home_currency(context);
  Record r;
  r.set(csmeny_f::me_kod, Text(home.code));
  r.set(csmeny_f::me_symbol, Text(home.symbol));
  r.set(csmeny_f::me_nazev, Text(home.name));
  r.set(csmeny_f::me_ord, Int{1});
  r.set(csmeny_f::me_jedn, Int{1});
  r.set(csmeny_f::me_kurz, Decimal(1));
  return r;
}

std::string member_code(std::string_view code) { return text::upper(text::rtrim(code)); }

void add(Currencies& currencies, Record record) {
  currencies.aMena.push_back(std::move(record));
  currencies.iPocetMen = static_cast<int>(currencies.aMena.size());
}

// The rows of the currency list in the order of me_ord, ties in table order.
std::vector<Row> in_list_order(const Table& list) {
  std::vector<Row> rows;
  for (const Row& row : list.all()) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a[csmeny_f::me_ord] < b[csmeny_f::me_ord]; });
  return rows;
}

void add_foreign(Currencies& currencies, const Context& context, const Table& list, const Date& day,
                 const std::optional<std::string>& forced_code, const std::optional<Decimal>& forced_rate) {
  const bool forcing = forced_code && !forced_code->empty() && forced_rate && !forced_rate->is_zero();
  for (const Row& row : in_list_order(list)) {
    const std::string code = text::rtrim(row[csmeny_f::me_kod]);
    ExchangeRate answer = context.goTC.Kurzy_Listek(code, day);
    if (forcing && code == *forced_code) answer.kzy_3 = *forced_rate;
    if (answer.iVysledek != 1 || currencies.find(code) != nullptr) continue;
    Record record(row);
    record.set(csmeny_f::me_kurz, answer.kzy_3);
    add(currencies, std::move(record));
  }
}

}  // namespace

const Record* Currencies::find(std::string_view code) const {
  const std::string wanted = member_code(code);
  for (const Record& r : aMena)
    if (member_code(r[csmeny_f::me_kod]) == wanted) return &r;
  return nullptr;
}

void nacti_meny(app_serw& app, Context& context, std::optional<Date> date, std::optional<std::string> code,
                std::optional<Decimal> rate) {
  Currencies& currencies = app.oMeny.emplace();
  currencies.oVlastni = home_record(context);
  add(currencies, currencies.oVlastni);
  currencies.iIndexMeny = 1;
  DataSession& session = *context.data;
  app.step(context, "nacti_meny", [&] {
    if (app.general_settings()[zakazky::z_cizimena] <= 0) return;
    Table* list = session.find(csmeny_f::table.name);
    if (list == nullptr)
      list = &session.open(real_path_below(context, context.goTC.cfn_dataroot, currency_list_path),
                           {.alias = std::string(csmeny_f::table.name)});
    add_foreign(currencies, context, *list, date.value_or(Date{}), code, rate);
  });
  // The list is closed also when the caller had it open: the suite has always done so.
  if (session.is_open(csmeny_f::table.name)) session.close(csmeny_f::table.name);
}

}  // namespace dilna
