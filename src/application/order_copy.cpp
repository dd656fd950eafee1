#include "application/order_copy.h"

#include <fmt/format.h>

#include <memory>
#include <source_location>
#include <string_view>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/session_switch.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/job_orders.h"
#include "schema/workshop_admin.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr int numbering_attempts_limit = 1000000;  // a series has at most 999999 numbers
constexpr std::string_view last_series_number = "999999";
constexpr std::size_t series_number_digits = 6;

// No order number: blanks over the width of czak.
std::string blank_order_number() { return std::string(static_cast<std::size_t>(aozak::czak.width), ' '); }

// The fields of the source order that a copy takes over; the copy then replaces some.
constexpr FieldInfo copied_fields[] = {
    aozak::aobjed,   aozak::aobjed2, aozak::aprivez, aozak::adatpr,    aozak::atimpr,  aozak::aspz,
    aozak::atypv,    aozak::atypv1,  aozak::adruh,   aozak::aprevz,    aozak::atachom, aozak::apohon,
    aozak::amotor,   aozak::akaros,  aozak::auftrag, aozak::adatdok,   aozak::atimdok, aozak::abarva,
    aozak::z_id,     aozak::v_id,    aozak::tzk_tzk, aozak::avlastni,  aozak::f_id,    aozak::asazdph1,
    aozak::asazdph2, aozak::adatpro, aozak::k_id,    aozak::uzi_id_zal};

// A copy that cannot go on: its code, the language key of its text and the line of the check
// that refused it, which the error record carries.
struct Refusal {
  int code;
  const char* key;
  int line;
};

Refusal refused(int code, const char* key, std::source_location where = std::source_location::current()) {
  return {code, key, static_cast<int>(where.line())};
}

// Puts the buffering modes of the three tables back on every way out. A table that holds the
// caller's changes under table buffering cannot be switched: that raises, and the table keeps
// its mode and its changes.
class BufferingKept {
 public:
  void keep(Table& table, Buffering mode) {
    const Buffering before = table.buffering();
    table.set_buffering(mode);
    kept_.push_back({&table, before});
  }
  ~BufferingKept() {
    for (auto& [table, mode] : kept_) {
      try {
        table->set_buffering(mode);
      } catch (const Error&) {
        // A table left with pending changes keeps its mode; the copy has reverted its own.
      }
    }
  }

 private:
  std::vector<std::pair<Table*, Buffering>> kept_;
};

struct CopyTables {
  Table* orders = nullptr;
  Table* variants = nullptr;
  Table* texts = nullptr;
  Table* relations = nullptr;
};

std::string now_hms(const Context& context) {
  const DateTime now = context.clock.local_now();
  return fmt::format("{:02d}:{:02d}:{:02d}", now.hour(), now.minute(), now.second());
}

void record(Context& context, int number, const std::string& text, int line) {
  DialogSuppressed quiet(context.goEr);
  context.goEr.Handle("goApp", number, "kopie_zakazky", line, context.data_session_id, text);
}

std::optional<Row> variant_row(const Table& variants, const std::string& variant) {
  const std::string kind = text::left(variant, 1);
  const std::string last = text::right(variant, 1);
  for (const Row& row : variants.all())
    if (row[vzk::dzk_id] == kind && row[vzk::tzk_id] == last) return row;
  return std::nullopt;
}

// The source's fields that a copy takes over. A source table that lacks one of them (a table
// of an older layout) cannot be copied, rather than giving a copy without it.
std::optional<Record> taken_fields(const Row& source) {
  Record taken;
  for (const FieldInfo& field : copied_fields) {
    if (!source.has(field)) return std::nullopt;
    taken.set(field.name, source.value(field.name));
  }
  return taken;
}

// The new order's fields: the source's, then reception now and the variant's own values.
void fill_new_order(Context& context, Table& writable, Row& values, const Record& taken, const Row& variant,
                    const std::string& code, const std::string& source_number) {
  for (const FieldInfo& field : copied_fields) writable.set_value(values, field.name, taken.value(field.name));
  writable.set(values, aozak::adatpr, context.clock.local_now().date());
  writable.set(values, aozak::atimpr, now_hms(context));
  writable.set(values, aozak::tzk_tzk, variant[vzk::tzk_tzk]);
  writable.set(values, aozak::dzk_id, text::left(code, 1));
  writable.set(values, aozak::tzk_id, text::right(code, 1));
  writable.set(values, aozak::avar, code);
  if (variant[vzk::z_id] != 0) writable.set(values, aozak::f_id, variant[vzk::z_id]);
  writable.set(values, aozak::czakl1, source_number);
}

// Puts the orders on the order of that number, or past their end; the caller's order of the
// table stays as it was.
void go_to(Table& orders, const std::string& number) { orders.go_to_found(orders.first(aozak::CZAK, number)); }

// Numbers the new row and links it to its source, in the caller's transaction.
void number_and_link(app_serw& app, Context& context, const OrderCopy& copy, CopyTables& t, Row& added,
                     const std::string& source_number, const std::string& code, Int series) {
  std::string reason;
  std::string number;
  try {
    number = nove_cislo_zakazky(context, *t.orders, text::left(code, 1), text::right(code, 1), series, reason);
  } catch (const Error& e) {
    // A numbering service that fails refuses the copy as one that gives no number; its error
    // is still the one recorded.
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
    number.clear();
  }
  if (text::trim(number).empty()) throw refused(copy_result::no_number, "10620399");
  app.iErrorNo = copy_result::not_stored;
  app.cErrorMessage = context.goLn.PS("10610350");
  t.orders->set(added, aozak::czak, number);
  if (!t.orders->commit(CommitMode::detect_conflicts)) throw refused(copy_result::not_stored, "10610350");
  const Int kind = copy.relation_kind.value_or(copy_relation::none);
  if (kind == copy_relation::none) return;
  Row relation = t.relations->append();
  t.relations->set(relation, zakvztah::czak1, source_number);
  t.relations->set(relation, zakvztah::czak2, number);
  t.relations->set(relation, zakvztah::id_vztah, kind);
  t.relations->set(relation, zakvztah::typ_vztah, copy.relation_type.value_or(1));
  std::optional<Row> source = t.orders->first(aozak::CZAK, source_number);
  if (!source) throw refused(copy_result::not_stored, "10610350");
  t.orders->set(*source, aozak::czakl2, number);
  if (!t.orders->commit(CommitMode::detect_conflicts)) throw refused(copy_result::not_stored, "10610350");
  if (!t.orders->first(aozak::CZAK, number)) throw refused(copy_result::not_stored, "10610350");
}

// The source's texts under the new number, and the relation's own text; written after the
// order exists, so a failure here leaves the order without them.
void copy_texts(app_serw& app, Context& context, const OrderCopy& copy, CopyTables& t, const std::string& source_number,
                const std::string& number) {
  t.texts->set_order(aotext::CZAK.name);
  try {
    if (copy.flags.value_or(0) & copy_flags::with_texts) {
      for (const Row& text : t.texts->find(aotext::CZAK, source_number).all()) {
        Row copied = t.texts->append(text);
        t.texts->set(copied, aotext::czak, number);
      }
    }
    const Int kind = copy.relation_kind.value_or(copy_relation::none);
    if (kind == copy_relation::audaweb || kind == copy_relation::silverdat) {
      Row note = t.texts->append();
      t.texts->set(note, aotext::typ_textu, 1);
      t.texts->set(note, aotext::czak, number);
      t.texts->set(note, aotext::t_poloz, context.goLn.PS(kind == copy_relation::audaweb ? "10610352" : "10620968"));
    }
  } catch (const Error& e) {
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
    app.iErrorNo = copy_result::texts_not_copied;
    app.cErrorMessage = context.goLn.PS("10610351");
  }
}

// Opens the copy's four tables; false, with the error recorded, when one does not open.
bool open_copy_tables(app_serw& app, Context& context, TableCloser& tables, CopyTables& t) {
  struct Opening {
    Table** table;
    std::string_view alias;
    const char* path;
    const char* key;
  };
  const Opening openings[] = {{&t.orders, aozak::table.name, "servis\\zakazky\\aozak.dbf", "10610345"},
                              {&t.variants, vzk::table.name, "servis\\ciselnik\\vzk.dbf", "10610346"},
                              {&t.texts, aotext::table.name, "servis\\zakazky\\aotext.dbf", "10610347"},
                              {&t.relations, zakvztah::table.name, "servis\\zakazky\\zakvztah.dbf", "10610348"}};
  for (const Opening& o : openings) {
    app.cErrorMessage = context.goLn.PS(o.key);
    try {
      *o.table = &tables.use(o.alias, real_path_below(context, context.goTC.cfn_dataroot, o.path));
    } catch (const Error& e) {
      // A check of the copy's own: recorded as the user error, the table's reason in the text.
      app.iErrorNo = copy_result::table_not_opened;
      record(context, error_number::user_error, app.cErrorMessage + " (" + e.what() + ")", __LINE__);
      return false;
    }
  }
  app.cErrorMessage.clear();
  return true;
}

// Forgets an unfinished copy: the orders' buffer is reverted and stands on the source again.
void abandon_copy(CopyTables& t, const std::string& source_number) {
  t.orders->revert();
  go_to(*t.orders, source_number);
}

// Appends the new order, filled from the source and the variant; null, with the error
// recorded, when it cannot be.
std::optional<Row> append_copy(app_serw& app, Context& context, CopyTables& t, const Record& taken, const Row& variant,
                               const std::string& code, const std::string& source_number) {
  try {
    Row added = t.orders->append();
    fill_new_order(context, *t.orders, added, taken, variant, code, source_number);
    return added;
  } catch (const Error& e) {
    abandon_copy(t, source_number);
    app.iErrorNo = copy_result::not_appended;
    app.cErrorMessage = context.goLn.PS("10620292");
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
    return std::nullopt;
  }
}

// Numbers the new order and links it to its source in one transaction; false, with the whole
// copy undone, when that fails.
bool number_and_link_in_transaction(app_serw& app, Context& context, Connections& connections, const OrderCopy& copy,
                                    CopyTables& t, Row& added, const std::string& source_number,
                                    const std::string& code, Int series) {
  // Only the copy's own level is rolled back: a transaction that cannot begin, or whose end
  // has rolled it back already, leaves the caller's as it is.
  const int level = connections.level();
  try {
    connections.begin();
    number_and_link(app, context, copy, t, added, source_number, code, series);
    connections.end();
    return true;
  } catch (const Refusal& r) {
    connections.rollback();
    abandon_copy(t, source_number);
    app.iErrorNo = r.code;
    app.cErrorMessage = context.goLn.PS(r.key);
    return false;
  } catch (const Error& e) {
    if (connections.level() > level) connections.rollback();
    abandon_copy(t, source_number);
    // Whatever failed in the transaction, the new order was not stored; an earlier call's
    // result must not stand for it.
    app.iErrorNo = copy_result::not_stored;
    app.cErrorMessage = context.goLn.PS("10610350");
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
    return false;
  }
}

// The copy's step under way: what a run-time error there reports. From the numbering on, the
// steps have no code of their own but "not stored".
struct Step {
  int code = copy_result::not_stored;
  const char* key = "10610350";
};

std::optional<Record> copy_order(app_serw& app, Context& context, const OrderCopy& copy, DataSession& session,
                                 Step& step) {
  const std::string source_number = copy.source.get<Text>();
  const std::string code = copy.variant.get<Text>();
  TableCloser tables(session);
  CopyTables t;
  if (!open_copy_tables(app, context, tables, t)) return std::nullopt;

  step = {copy_result::source_not_found, "10610349"};
  go_to(*t.orders, source_number);
  if (t.orders->eof()) throw refused(step.code, step.key);
  step = {copy_result::source_not_read, "10630468"};
  const std::optional<Record> taken = taken_fields(t.orders->current());
  if (!taken) throw refused(step.code, step.key);
  step = {copy_result::variant_not_found, "10620387"};
  std::optional<Row> variant = variant_row(*t.variants, code);
  if (!variant) throw refused(step.code, step.key);

  // The switch belongs to the append: a table that cannot be switched is a copy not appended.
  step = {copy_result::not_appended, "10620292"};
  BufferingKept buffering;
  buffering.keep(*t.orders, Buffering::row_pessimistic);
  buffering.keep(*t.texts, Buffering::none);
  buffering.keep(*t.relations, Buffering::none);

  std::optional<Row> added = append_copy(app, context, t, *taken, *variant, code, source_number);
  if (!added) return std::nullopt;
  step = Step{};
  if (!number_and_link_in_transaction(app, context, session.connections(), copy, t, *added, source_number, code,
                                      (*variant)[vzk::czk_id]))
    return std::nullopt;
  const std::string number = (*added)[aozak::czak];
  app.iErrorNo = copy_result::copied;
  app.cErrorMessage.clear();
  copy_texts(app, context, copy, t, source_number, number);
  go_to(*t.orders, number);
  return Record(t.orders->current());
}

}  // namespace

std::optional<Record> kopie_zakazky(app_serw& app, Context& context, const OrderCopy& copy) {
  std::optional<Refusal> refusal;
  if (!copy.source.is<Text>())
    refusal = refused(copy_result::source_not_text, "10610343");
  else if (!copy.variant.is<Text>())
    refusal = refused(copy_result::variant_not_text, "10610344");
  // The given session is current for the whole copy, the numbering service's request too.
  SessionSwitch in_session(context, copy.session);
  if (!refusal) {
    Step step;
    try {
      return copy_order(app, context, copy, *context.data, step);
    } catch (const Refusal& r) {
      refusal = r;
    } catch (const Error& e) {
      // A run-time error of a step that has no catch of its own fails the copy with that
      // step's code, and is recorded as it is.
      app.iErrorNo = step.code;
      app.cErrorMessage = context.goLn.PS(step.key);
      handle_quietly(context.goEr, "goApp", e, context.data_session_id);
      return std::nullopt;
    }
  }
  app.iErrorNo = refusal->code;
  app.cErrorMessage = context.goLn.PS(refusal->key);
  record(context, error_number::user_error, app.cErrorMessage, refusal->line);
  return std::nullopt;
}

std::string nove_cislo_zakazky(Context& context, const Table& orders, const std::string& kind,
                               const std::string& variant, Int series, std::string& message) {
  message = " ";
  std::string number = blank_order_number();
  std::unique_ptr<DocumentNumbering> numbering = context.goTC.DoklRady_Cislovac(*context.data);
  NumberResult answer;
  bool exhausted = false;
  for (int attempt = 0; attempt < numbering_attempts_limit; ++attempt) {
    answer = NumberResult{};
    numbering->CisloDokladu(series, number_request::take, answer);
    if (!answer.ok()) break;
    const std::string candidate = kind + variant + answer.cCisloDokladu;
    if (!orders.first(aozak::CZAK, candidate)) {
      number = candidate;
      break;
    }
    if (answer.cCisloDokladu == last_series_number) {
      exhausted = true;
      break;
    }
  }
  const std::string refused = context.goLn.PS("1061361") + "\n" + answer.cHlaseni;
  if (!answer.ok() || exhausted) {
    number = blank_order_number();
    message = refused;
  }
  const std::string digits = answer.cCisloDokladu;
  // Checked last, on whatever the service answered last: its message wins.
  if (text::length(digits) != series_number_digits || Decimal::parse(digits).value_or(Decimal()).is_zero()) {
    number = blank_order_number();
    message = context.goLn.PS("1061362");
  }
  if (text::trim(number).empty() && text::trim(message).empty()) message = refused;
  return number;
}

}  // namespace dilna
