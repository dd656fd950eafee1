// The EET settings of a document: the object's properties when they are complete, else the
// row of the code list that sets the desk or the invoice kind up for EET.
#include <charconv>

#include "accounting/foundation/code_lists.h"
#include "accounting/registration/eet_registration.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/code_lists.h"

namespace dilna {
namespace {

std::string given(const std::optional<Text>& value) { return text::trim(value.value_or(Text{})); }

// Accepts only a positive number that fills the whole trimmed text: "2000" gives 2000, while "2000
// ms", "0", "-5", an empty part and a value too large for int give nothing, so that the caller
// falls back to its next source.
std::optional<int> whole(std::string_view value) {
  const std::string t = text::trim(value);
  int number = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
  if (error == std::errc{} && end == t.data() + t.size() && number > 0) return number;
  return std::nullopt;
}

std::optional<int> positive(const std::optional<Int>& value) {
  if (value.value_or(0) > 0) return static_cast<int>(*value);
  return std::nullopt;
}

bool digits_only(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The settings as written in the code list, before the files are looked at.
struct Written {
  // from_properties() fills only `password` and from_code_list() only `password_file`, so at most
  // one of the two is set.
  std::string certificate, password, password_file, premises, register_id;
  std::optional<int> timeout_ms, attempts;  // missing: the properties', else the defaults
};

// All or nothing: one missing or blank property discards the other three as well, and the code
// list then has to supply the whole set. The password is not trimmed, so blanks in it count as
// part of it.
std::optional<Written> from_properties(const SharedDocumentInputs& in) {
  Written w{.certificate = given(in._eet_certifikat),
            .password = in._eet_heslo.value_or(Text{}),
            .premises = given(in._eet_provozovna),
            .register_id = given(in._eet_pokladna)};
  if (w.certificate.empty() || w.password.empty() || w.premises.empty() || w.register_id.empty()) return std::nullopt;
  return w;
}

std::optional<Written> from_code_list(const EetSettingsSource& source) {
  const std::optional<Row> row = code_list_row(*source.code_lists, source.list, source.code);
  if (!row || text::upper(text::trim((*row)[ci_polo::hod10])) != "EET") return std::nullopt;
  const std::vector<std::string> parts = text::split((*row)[ci_polo::popis], ";");
  // A short list yields empty parts instead of reading past the end: "cert;pwd;11;K1" has no parts
  // 4 and 5, so time-out and attempts stay unset.
  const auto part = [&](std::size_t i) { return i < parts.size() ? text::trim(parts[i]) : std::string{}; };
  return Written{.certificate = part(0),
                 .password_file = part(1),
                 .premises = part(2),
                 .register_id = part(3),
                 .timeout_ms = whole(part(4)),
                 .attempts = whole(part(5))};
}

}  // namespace

std::variant<EetSettings, EetRefusal> eet_settings(const Context& context, const SharedDocumentInputs& in,
                                                   std::optional<Int> attempts, const EetSettingsSource& source) {
  std::optional<Written> w = from_properties(in);
  if (!w && source.code_lists) w = from_code_list(source);
  if (!w) return EetRefusal{eet_code::not_set_up, "Pokladna není nastavena pro EET."};

  const io::PathRoots roots{context.goTC.drives_folder.string(), context.goTC.program_folder.string()};
  EetSettings s{.premises = w->premises,
                .register_id = w->register_id,
                .timeout_ms = w->timeout_ms ? *w->timeout_ms : positive(in._eet_timeout).value_or(2000),
                .attempts = w->attempts ? *w->attempts : positive(attempts).value_or(1)};
  // The condition also stores the resolved path in `s`. The test for an empty path must stay
  // first, so that a blank one is not resolved against the roots.
  if (w->certificate.empty() || !io::exists(s.certificate = io::real_path(w->certificate, roots)))
    return EetRefusal{eet_code::certificate_missing, "Chybně zadaná cesta k certifikátu"};
  if (w->password.empty() && w->password_file.empty())
    return EetRefusal{eet_code::no_password, "Chybně zadané heslo k certifikátu"};
  // The password file matters only without a password; with one, `s.password_file` stays empty.
  if (w->password.empty() && !io::exists(s.password_file = io::real_path(w->password_file, roots)))
    return EetRefusal{eet_code::password_file_missing, "Chybí soubor s heslem certifikátu"};
  s.password = w->password;
  // The files are checked for every source; only the form of premises and register is skipped
  // here.
  if (!source.checks_device) return s;
  if (!digits_only(s.premises) || text::length(s.premises) > 6)
    return EetRefusal{eet_code::bad_premises, "Chybně zadané číslo provozovny"};
  if (s.register_id.empty() || text::length(s.register_id) > 20)
    return EetRefusal{eet_code::bad_register, "Chybně zadané označení pokladního zařízení"};
  return s;
}

}  // namespace dilna
