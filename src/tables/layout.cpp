#include "tables/layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>

#include "base/error.h"
#include "base/text.h"
#include "tables/store.h"

namespace dilna {

namespace {

constexpr int type_mismatch = 9;  // a value of the wrong kind for the field

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string without_trailing_blanks(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// The length in bytes of the first `count` characters of UTF-8 text.
std::size_t first_characters_length(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < s.size() && chars < count; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

const char* kind_name(FieldKind k) {
  switch (k) {
    case FieldKind::text:
      return "text";
    case FieldKind::memo:
      return "memo";
    case FieldKind::integer:
      return "integer";
    case FieldKind::decimal:
      return "decimal";
    case FieldKind::date:
      return "date";
    case FieldKind::datetime:
      return "datetime";
    case FieldKind::logical:
      return "logical";
  }
  return "text";
}

std::optional<FieldKind> kind_named(std::string_view name) {
  for (FieldKind k : {FieldKind::text, FieldKind::memo, FieldKind::integer, FieldKind::decimal, FieldKind::date,
                      FieldKind::datetime, FieldKind::logical})
    if (name == kind_name(k)) return k;
  return std::nullopt;
}

const char* transform_name(KeyTransform t) {
  switch (t) {
    case KeyTransform::none:
      return "value";
    case KeyTransform::trimmed:
      return "trimmed";
    case KeyTransform::upper:
      return "upper";
    case KeyTransform::numeric_value:
      return "numeric_value";
    case KeyTransform::as_text:
      return "as_text";
    case KeyTransform::compact_upper:
      return "compact_upper";
  }
  return "value";
}

std::optional<KeyTransform> transform_named(std::string_view name) {
  for (KeyTransform t : {KeyTransform::none, KeyTransform::trimmed, KeyTransform::upper, KeyTransform::numeric_value,
                         KeyTransform::as_text, KeyTransform::compact_upper})
    if (name == transform_name(t)) return t;
  return std::nullopt;
}

// A decimal with exactly `decimals` places, as it is stored.
std::string decimal_text(const Decimal& d, int decimals) { return d.to_string(decimals); }

// Most decimals of a bill's rows are zero: their text is bound from constant storage, with no
// text made and none copied. Null when the value is not zero or has more places than that
// storage holds.
std::optional<std::string_view> zero_text(const Decimal& d, int decimals) {
  static constexpr std::string_view zeros = "0.000000000000000000";
  const auto length = static_cast<std::size_t>(decimals) + 2;
  if (decimals <= 0 || length > zeros.size() || !d.is_zero()) return std::nullopt;
  return zeros.substr(0, length);
}

bool stored_as_integer(const FieldInfo& f) {
  return f.kind == FieldKind::integer || f.kind == FieldKind::logical ||
         (f.kind == FieldKind::decimal && f.decimals == 0);
}

std::string sql_type(const FieldInfo& f) { return stored_as_integer(f) ? "INTEGER" : "TEXT"; }

// ---- key bytes

void put_big_endian(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void put_int(std::string& out, Int v) { put_big_endian(out, static_cast<std::uint64_t>(v) ^ (1ULL << 63), 8); }

// Text bytes as they are, a zero byte escaped, and a terminator below every continuation.
void put_text(std::string& out, std::string_view s, bool terminated) {
  for (char c : s) {
    out += c;
    if (c == '\0') out += '\xff';
  }
  if (terminated) out.append(2, '\0');
}

Decimal number_of(const Value& v) {
  if (const Int* i = v.get_if<Int>()) return Decimal(*i);
  if (const Decimal* d = v.get_if<Decimal>()) return *d;
  if (const Text* t = v.get_if<Text>()) return Decimal::parse(*t).value_or(Decimal());
  if (const bool* b = v.get_if<bool>()) return Decimal(*b ? 1 : 0);
  return Decimal();
}

std::string text_of(const Value& v) {
  if (const Text* t = v.get_if<Text>()) return *t;
  return {};
}

// A number as the text that keys joined from numbers and texts use: right-aligned in the
// field's width with its decimals.
std::string number_text(const FieldInfo& f, const Value& v) {
  std::string digits = number_of(v).to_string(f.decimals);
  int width = f.width > 0 ? f.width : 0;
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

// The value of a key part after its transform, given the field's own value.
Value part_value(const FieldInfo& f, KeyTransform t, const Value& v) {
  switch (t) {
    case KeyTransform::none:
      if (f.kind == FieldKind::text || f.kind == FieldKind::memo) return Value(without_trailing_blanks(text_of(v)));
      return fitted(f, v);
    case KeyTransform::trimmed:
      return Value(text::trim(text_of(v)));
    case KeyTransform::upper:
      return Value(text::upper(without_trailing_blanks(text_of(v))));
    case KeyTransform::numeric_value:
      return Value(number_of(v));
    case KeyTransform::as_text:
      if (v.is<Text>()) return Value(text_of(v));
      return Value(number_text(f, v));
    case KeyTransform::compact_upper: {
      std::string compact;
      for (char c : text_of(v))
        if (c != ' ' && c != '-') compact += c;
      return Value(text::upper(compact));
    }
  }
  return v;
}

void put_part(std::string& out, const Value& v, bool last_open) {
  if (const Text* t = v.get_if<Text>()) return put_text(out, *t, !last_open);
  if (const Int* i = v.get_if<Int>()) return put_int(out, *i);
  if (const Decimal* d = v.get_if<Decimal>()) return void(out += d->key_bytes());
  if (const Date* d = v.get_if<Date>())
    return put_big_endian(out, static_cast<std::uint32_t>(d->days()) ^ 0x80000000U, 4);
  if (const DateTime* t = v.get_if<DateTime>()) {
    if (t->empty()) return void(out += '\0');
    out += '\1';
    return put_int(out, t->unix_seconds());
  }
  if (const bool* b = v.get_if<bool>()) return void(out += *b ? '\1' : '\0');
  out += '\0';
}

}  // namespace

std::shared_ptr<Layout> Layout::from(std::string table, const TableDef& def) {
  auto layout = std::make_shared<Layout>();
  layout->table = std::move(table);
  for (const FieldInfo& f : def.fields) {
    layout->names.push_back(ascii_lower(f.name));
    layout->fields.push_back({layout->names.back(), f.kind, f.width, f.decimals});
  }
  layout->index_fields();
  for (const Tag& t : def.tags) {
    StoredTag tag{ascii_upper(t.name), {}, t.descending, "_key_" + ascii_lower(t.name)};
    for (const KeyPart& p : t.key()) {
      int index = layout->index_of(p.field.name);
      if (index < 0) fail(error_number::field_missing, fmt::format("tag {} uses a field not in {}", t.name, def.name));
      tag.parts.push_back({index, p.transform});
    }
    layout->tags.push_back(std::move(tag));
  }
  if (!def.id_field.empty()) layout->id_field = layout->index_of(def.id_field);
  return layout;
}

void Layout::index_fields() {
  places.clear();
  for (std::size_t i = 0; i < fields.size(); ++i) places.emplace(ascii_lower(fields[i].name), static_cast<int>(i));
}

int Layout::index_guessed_wrong(std::string_view field_name) const {
  const int found = place_of(field_name);
  if (found >= 0) guesses[guess_slot(field_name)].store(found, std::memory_order_relaxed);
  return found;
}

int Layout::place_of(std::string_view field_name) const {
  if (places.size() != fields.size()) {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (same_name(fields[i].name, field_name)) return static_cast<int>(i);
    return -1;
  }
  // Field constants are lower case like the stored names: that lookup is tried first.
  auto it = places.find(field_name);
  if (it == places.end() &&
      std::any_of(field_name.begin(), field_name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    it = places.find(ascii_lower(field_name));
  return it == places.end() ? -1 : it->second;
}

const StoredTag* Layout::tag(std::string_view tag_name) const {
  for (const StoredTag& t : tags)
    if (same_name(t.name, tag_name)) return &t;
  return nullptr;
}

const StoredTag& Layout::tag_or_raise(std::string_view tag_name) const {
  const StoredTag* t = tag(tag_name);
  if (t == nullptr) fail(1683, fmt::format("index tag {} is not found in {}", tag_name, table));
  return *t;
}

Value empty_value(FieldKind kind) {
  switch (kind) {
    case FieldKind::text:
    case FieldKind::memo:
      return Value(Text());
    case FieldKind::integer:
      return Value(Int{0});
    case FieldKind::decimal:
      return Value(Decimal());
    case FieldKind::date:
      return Value(Date());
    case FieldKind::datetime:
      return Value(DateTime());
    case FieldKind::logical:
      return Value(false);
  }
  return {};
}

// Cut as a view, so that the fitted text is the only copy made.
Value fitted_text(const FieldInfo& f, std::string_view t) {
  if (f.kind != FieldKind::text && f.kind != FieldKind::memo) return fitted(f, Value(Text(t)));
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // A character takes at least one byte: a text no longer in bytes than the width needs no cut.
  if (f.kind == FieldKind::text && t.size() > static_cast<std::size_t>(f.width))
    t = t.substr(0, first_characters_length(t, static_cast<std::size_t>(f.width)));
  return Value(Text(t));
}

// A memo holds a text as a text field does; every other kind, the one type whose kind it is.
bool holds_kind(FieldKind kind, const Value& v) {
  const FieldKind wanted = kind == FieldKind::memo ? FieldKind::text : kind;
  return std::visit(
      [wanted]<class T>(const T&) {
        if constexpr (std::is_same_v<T, std::monostate>)
          return false;
        else
          return kind_of<T>() == wanted;
      },
      v.storage());
}

Value fitted(const FieldInfo& f, const Value& v) {
  if (v.is_null()) return empty_value(f.kind);
  auto mismatch = [&]() -> Value { fail(type_mismatch, fmt::format("{} cannot hold {}", f.name, v.to_string())); };
  switch (f.kind) {
    case FieldKind::text:
    case FieldKind::memo: {
      if (!v.is<Text>()) return mismatch();
      return fitted_text(f, v.get<Text>());
    }
    case FieldKind::integer:
      if (v.is<Int>()) return v;
      if (v.is<Decimal>()) return Value(v.get<Decimal>().rounded(0, Rounding::half_away_from_zero).to_int());
      return mismatch();
    case FieldKind::decimal:
      if (v.is<Int>()) return Value(Decimal(v.get<Int>()).rounded(f.decimals, Rounding::half_away_from_zero));
      if (v.is<Decimal>()) return Value(v.get<Decimal>().rounded(f.decimals, Rounding::half_away_from_zero));
      return mismatch();
    case FieldKind::date:
      if (v.is<Date>()) return v;
      if (v.is<DateTime>()) return Value(v.get<DateTime>().date());
      return mismatch();
    case FieldKind::datetime:
      if (v.is<DateTime>()) return v;
      if (v.is<Date>()) return Value(DateTime(v.get<Date>(), 0));
      return mismatch();
    case FieldKind::logical:
      if (v.is<bool>()) return v;
      return mismatch();
  }
  return v;
}

std::vector<Value> key_values(const Layout& layout, const StoredTag& tag, const std::vector<Value>& values) {
  std::vector<Value> out;
  for (const StoredPart& p : tag.parts) {
    const FieldInfo& f = layout.fields[static_cast<std::size_t>(p.field)];
    out.push_back(part_value(f, p.transform, values[static_cast<std::size_t>(p.field)]));
  }
  return out;
}

std::string key_bytes(const Layout& layout, const StoredTag& tag, const std::vector<Value>& values) {
  std::string out;
  for (const StoredPart& p : tag.parts) {
    const FieldInfo& f = layout.fields[static_cast<std::size_t>(p.field)];
    put_part(out, part_value(f, p.transform, values[static_cast<std::size_t>(p.field)]), false);
  }
  return out;
}

std::string lookup_bytes(const Layout& layout, const StoredTag& tag, const Key& key) {
  std::string out;
  std::size_t n = std::min(key.parts.size(), tag.parts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const StoredPart& p = tag.parts[i];
    const FieldInfo& f = layout.fields[static_cast<std::size_t>(p.field)];
    Value given = key.parts[i];
    // A number given for a text part of a joined key reads as its key text.
    Value v = part_value(f, p.transform, given);
    bool open = key.match == text::Match::prefix && i + 1 == n;
    put_part(out, v, open);
  }
  return out;
}

std::string successor(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xff) prefix.pop_back();
  if (prefix.empty()) return {};
  prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

namespace {

// Binds a text made for the binding where it lies, kept in `made` until the statement is reset:
// the statement's own copy of it would cost more than making it. Without room in `made`, the
// statement copies it.
void bind_made(Statement& s, int index, std::string text, std::vector<std::string>* made) {
  if (made == nullptr || made->size() == made->capacity()) return void(s.bind(index, text));
  s.bind_in_place(index, made->emplace_back(std::move(text)));
}

}  // namespace

// Binds a value made fit for its field. A text that needs no refitting is bound where it
// lies: the caller's value outlives the statement's step.
void bind_value(Statement& s, int index, const FieldInfo& f, const Value& value, std::vector<std::string>* made) {
  // Buffered values were fitted when they were set; only another kind is fitted again.
  Value refit;
  const Value* fit = &value;
  if (!holds_kind(f.kind, value)) {
    refit = fitted(f, value);
    fit = &refit;
  }
  const Value& v = *fit;
  switch (f.kind) {
    case FieldKind::text:
    case FieldKind::memo: {
      // A text cut to its width can end in a blank; it is stored without.
      std::string_view t = v.get<Text>();
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      if (fit == &value)
        s.bind_in_place(index, t);
      else
        s.bind(index, t);
      break;
    }
    case FieldKind::integer:
      s.bind(index, v.get<Int>());
      break;
    case FieldKind::decimal:
      if (f.decimals == 0)
        s.bind(index, v.get<Decimal>().to_int());
      else if (const std::optional<std::string_view> zero = zero_text(v.get<Decimal>(), f.decimals))
        s.bind_in_place(index, *zero);
      else
        bind_made(s, index, decimal_text(v.get<Decimal>(), f.decimals), made);
      break;
    case FieldKind::date:
      if (v.get<Date>().empty())
        s.bind_in_place(index, std::string_view(""));  // empty text, not null
      else
        bind_made(s, index, v.get<Date>().iso(), made);
      break;
    case FieldKind::datetime:
      bind_made(s, index, v.get<DateTime>().iso(), made);
      break;
    case FieldKind::logical:
      s.bind(index, Int{v.get<bool>() ? 1 : 0});
      break;
  }
}

namespace {

// A decimal read back from its stored text. The store writes one as plain digits with its
// field's places ("-12.50"), and those are read here straight into the value that parsing the
// text gives, the same places kept: a closing reads thousands of them, and the general parser
// costs several times as much. Any other text (more digits than a whole number holds, one
// written by another program) goes through the parser.
Decimal stored_decimal(std::string_view text) {
  constexpr std::size_t most_digits = 18;  // whatever has at most 18 digits fits a 64-bit whole number
  const bool negative = !text.empty() && text.front() == '-';
  std::int64_t digits = 0;
  std::size_t whole_digits = 0, places = 0;
  bool point = false;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || whole_digits + places >= most_digits) return Decimal::parse(text).value_or(Decimal());
    digits = digits * 10 + (c - '0');
    ++(point ? places : whole_digits);
  }
  if (whole_digits == 0 || (point && places == 0)) return Decimal::parse(text).value_or(Decimal());
  return Decimal::from_scaled(negative ? -digits : digits, static_cast<int>(places));
}

}  // namespace

// Null reads as the field's empty value. A value read from text asks for the text alone, which
// tells null too. A closing reads some six thousand values: each is made where it lies in the
// row's values, a text straight from the bytes that SQLite holds.
void add_column_value(std::vector<Value>& values, const Statement& s, int column, const FieldInfo& f) {
  if (stored_as_integer(f)) {
    const std::optional<Int> number = s.integer_or_null(column);
    if (!number) return void(values.push_back(empty_value(f.kind)));
    if (f.kind == FieldKind::integer) return void(values.emplace_back(*number));
    if (f.kind == FieldKind::logical) return void(values.emplace_back(*number != 0));
    return void(values.emplace_back(Decimal(static_cast<long long>(*number))));
  }
  const std::optional<std::string_view> text = s.text_view(column);
  if (!text) return void(values.push_back(empty_value(f.kind)));
  switch (f.kind) {
    case FieldKind::decimal:
      return void(values.emplace_back(stored_decimal(*text)));
    case FieldKind::date:
      return void(values.emplace_back(Date::parse_iso(*text).value_or(Date())));
    case FieldKind::datetime:
      return void(values.emplace_back(DateTime::parse_iso(*text).value_or(DateTime())));
    default:  // text and memo
      return void(values.emplace_back(std::in_place_type<Text>, *text));
  }
}

void add_column_values(std::vector<Value>& values, const Statement& s, int first_column,
                       const std::vector<FieldInfo>& fields) {
  values.reserve(values.size() + fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    add_column_value(values, s, first_column + static_cast<int>(i), fields[i]);
}

Value column_value(const Statement& s, int column, const FieldInfo& f) {
  std::vector<Value> one;
  add_column_value(one, s, column, f);
  return std::move(one.front());
}

void ensure_catalogue(Connection& c) {
  c.exec("CREATE TABLE IF NOT EXISTS _dilna_tables (name TEXT PRIMARY KEY, id_field TEXT NOT NULL DEFAULT '')");
  c.exec(
      "CREATE TABLE IF NOT EXISTS _dilna_fields (tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT NULL, "
      "kind TEXT NOT NULL, width INTEGER NOT NULL, decimals INTEGER NOT NULL, PRIMARY KEY (tbl, pos))");
  c.exec(
      "CREATE TABLE IF NOT EXISTS _dilna_tags (tbl TEXT NOT NULL, tag TEXT NOT NULL, pos INTEGER NOT NULL, "
      "field TEXT NOT NULL, transform TEXT NOT NULL, descending INTEGER NOT NULL, PRIMARY KEY (tbl, tag, pos))");
}

// The catalogue rows of one tag: a row per key part, naming its field and transform.
void catalogue_tag(Connection& c, const Layout& layout, const StoredTag& t) {
  for (std::size_t i = 0; i < t.parts.size(); ++i)
    c.prepare("INSERT INTO _dilna_tags VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, layout.table)
        .bind(2, t.name)
        .bind(3, static_cast<Int>(i))
        .bind(4, layout.fields[static_cast<std::size_t>(t.parts[i].field)].name)
        .bind(5, std::string_view(transform_name(t.parts[i].transform)))
        .bind(6, Int{t.descending ? 1 : 0})
        .run();
}

bool table_exists(Connection& c, const std::string& table) {
  Statement& s = c.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  Reset r(s);
  s.bind(1, table);
  return s.step();
}

bool holds_rows(Connection& c, const std::string& table) {
  Statement& s = c.prepare(fmt::format("SELECT 1 FROM {} LIMIT 1", sql_name(table)));
  Reset r(s);
  return s.step();
}

void create_table(Connection& c, const Layout& layout) {
  std::string columns = "_recno INTEGER PRIMARY KEY AUTOINCREMENT, _deleted INTEGER NOT NULL DEFAULT 0";
  for (const FieldInfo& f : layout.fields) columns += fmt::format(", {} {}", sql_name(f.name), sql_type(f));
  for (const StoredTag& t : layout.tags) columns += fmt::format(", {} BLOB NOT NULL DEFAULT x''", sql_name(t.column));
  c.exec(fmt::format("CREATE TABLE {} ({})", sql_name(layout.table), columns));
  for (const StoredTag& t : layout.tags)
    c.exec(fmt::format("CREATE INDEX {} ON {} ({}, _recno)", sql_name(layout.table + "." + t.name),
                       sql_name(layout.table), sql_name(t.column)));
  if (layout.id_field >= 0)
    c.exec(fmt::format("CREATE INDEX {} ON {} ({})", sql_name(layout.table + "._id"), sql_name(layout.table),
                       sql_name(layout.fields[static_cast<std::size_t>(layout.id_field)].name)));
  if (c.installation() == nullptr) return;
  std::string id_name =
      layout.id_field >= 0 ? std::string(layout.fields[static_cast<std::size_t>(layout.id_field)].name) : "";
  c.prepare("INSERT INTO _dilna_tables (name, id_field) VALUES (?1, ?2)").bind(1, layout.table).bind(2, id_name).run();
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldInfo& f = layout.fields[i];
    c.prepare("INSERT INTO _dilna_fields VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, layout.table)
        .bind(2, static_cast<Int>(i))
        .bind(3, f.name)
        .bind(4, std::string_view(kind_name(f.kind)))
        .bind(5, Int{f.width})
        .bind(6, Int{f.decimals})
        .run();
  }
  for (const StoredTag& t : layout.tags) catalogue_tag(c, layout, t);
}

std::shared_ptr<Layout> read_layout(Connection& c, const std::string& table) {
  if (!table_exists(c, "_dilna_tables")) return nullptr;
  auto layout = std::make_shared<Layout>();
  layout->table = table;
  std::string id_field;
  {
    Statement& s = c.prepare("SELECT id_field FROM _dilna_tables WHERE name = ?1");
    Reset r(s);
    s.bind(1, table);
    if (!s.step()) return nullptr;
    id_field = s.text(0);
  }
  auto damaged = [&](std::string_view why) { fail(error_number::table_damaged, fmt::format("{}: {}", table, why)); };
  if (!table_exists(c, table)) damaged("the catalogue names a table the file lacks");
  {
    Statement& s = c.prepare("SELECT name, kind, width, decimals FROM _dilna_fields WHERE tbl = ?1 ORDER BY pos");
    Reset r(s);
    s.bind(1, table);
    while (s.step()) {
      auto kind = kind_named(s.text(1));
      if (!kind) damaged("a field of unknown kind");
      layout->names.push_back(s.text(0));
      layout->fields.push_back(
          {layout->names.back(), *kind, static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))});
    }
  }
  if (layout->fields.empty()) damaged("no fields");
  layout->index_fields();
  {
    Statement& s =
        c.prepare("SELECT tag, field, transform, descending FROM _dilna_tags WHERE tbl = ?1 ORDER BY tag, pos");
    Reset r(s);
    s.bind(1, table);
    while (s.step()) {
      std::string name = s.text(0);
      if (layout->tags.empty() || layout->tags.back().name != name)
        layout->tags.push_back({name, {}, s.integer(3) != 0, "_key_" + ascii_lower(name)});
      int field = layout->index_of(s.text(1));
      auto transform = transform_named(s.text(2));
      if (field < 0 || !transform) damaged("a tag over an unknown field");
      layout->tags.back().parts.push_back({field, *transform});
    }
  }
  if (!id_field.empty()) layout->id_field = layout->index_of(id_field);
  // Every column the catalogue names must be there: preparing a read of them tells.
  std::string columns = "_recno, _deleted";
  for (const FieldInfo& f : layout->fields) columns += ", " + sql_name(f.name);
  for (const StoredTag& t : layout->tags) columns += ", " + sql_name(t.column);
  c.prepare(fmt::format("SELECT {} FROM {} LIMIT 0", columns, sql_name(table)));
  return layout;
}

void drop_table(Connection& c, const std::string& table) {
  c.exec(fmt::format("DROP TABLE IF EXISTS {}", sql_name(table)));
  if (c.installation() == nullptr) return;
  for (const char* cat : {"_dilna_tables", "_dilna_fields", "_dilna_tags"}) {
    std::string column = std::string_view(cat) == "_dilna_tables" ? "name" : "tbl";
    c.prepare(fmt::format("DELETE FROM {} WHERE {} = ?1", cat, column)).bind(1, table).run();
  }
}

TableDef Layout::as_def(std::vector<Tag>& tag_storage) const {
  tag_storage.clear();
  for (const StoredTag& t : tags) {
    Tag tag(t.name, fields[static_cast<std::size_t>(t.parts[0].field)]);
    tag.count = static_cast<int>(t.parts.size());
    for (std::size_t i = 0; i < t.parts.size(); ++i)
      tag.parts[i] = KeyPart(fields[static_cast<std::size_t>(t.parts[i].field)], t.parts[i].transform);
    tag.descending = t.descending;
    tag_storage.push_back(tag);
  }
  std::string_view id = id_field >= 0 ? fields[static_cast<std::size_t>(id_field)].name : std::string_view();
  return TableDef{table, fields, tag_storage, id};
}

}  // namespace dilna

namespace dilna {

namespace {

// Whether the stored table lacks the def's tag or keeps it by another key. A tag over a field
// this table lacks waits for the field. Told without building the tag: every opening asks.
bool wants_storing(const Layout& stored, const Tag& t) {
  const std::span<const KeyPart> key = t.key();
  const StoredTag* have = stored.tag(t.name);
  bool same = have != nullptr && have->descending == t.descending && have->parts.size() == key.size();
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int index = stored.index_of(key[i].field.name);
    if (index < 0) return false;
    same = same && have->parts[i].field == index && have->parts[i].transform == key[i].transform;
  }
  return !same;
}

}  // namespace

bool lacks_tags_of(const Layout& stored, const TableDef& def) {
  return std::any_of(def.tags.begin(), def.tags.end(), [&](const Tag& t) { return wants_storing(stored, t); });
}

std::vector<StoredTag> tags_to_store(const Layout& stored, const TableDef& def) {
  std::vector<StoredTag> out;
  for (const Tag& t : def.tags) {
    if (!wants_storing(stored, t)) continue;
    StoredTag tag{ascii_upper(t.name), {}, t.descending, "_key_" + ascii_lower(t.name)};
    for (const KeyPart& p : t.key()) tag.parts.push_back({stored.index_of(p.field.name), p.transform});
    out.push_back(std::move(tag));
  }
  return out;
}

void store_tags(Connection& c, const Layout& stored, const std::vector<StoredTag>& tags) {
  for (const StoredTag& t : tags) {
    const std::string table = sql_name(stored.table);
    const std::string index = sql_name(stored.table + "." + t.name);
    if (stored.tag(t.name) == nullptr) {
      c.exec(fmt::format("ALTER TABLE {} ADD COLUMN {} BLOB NOT NULL DEFAULT x''", table, sql_name(t.column)));
    } else {
      // The index is made again below. Dropping it changes the file's schema version, which
      // tells every session that keeps this table's layout that a tag changed its key.
      c.exec(fmt::format("DROP INDEX IF EXISTS {}", index));
    }
    // The keys of every row, deleted ones too, computed before any is written back.
    std::vector<std::pair<Int, std::string>> keys;
    {
      std::string columns = "_recno";
      for (const FieldInfo& f : stored.fields) columns += ", " + sql_name(f.name);
      Statement s(c, fmt::format("SELECT {} FROM {}", columns, table));
      std::vector<Value> values;
      while (s.step()) {
        values.clear();
        add_column_values(values, s, 1, stored.fields);
        keys.emplace_back(s.integer(0), key_bytes(stored, t, values));
      }
    }
    Statement update(c, fmt::format("UPDATE {} SET {} = ?1 WHERE _recno = ?2", table, sql_name(t.column)));
    for (const auto& [recno, key] : keys) {
      update.bind_blob(1, key).bind(2, recno);
      update.run();
    }
    c.exec(fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} ({}, _recno)", index, table, sql_name(t.column)));
    c.prepare("DELETE FROM _dilna_tags WHERE tbl = ?1 AND tag = ?2").bind(1, stored.table).bind(2, t.name).run();
    catalogue_tag(c, stored, t);
  }
}

}  // namespace dilna
