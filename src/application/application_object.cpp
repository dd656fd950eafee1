/*
 * Answers which brands the host serves, closes tables by alias and passes run-time errors to the
 * host, working from the context so that no application object has to exist.
 */
#include "application/application_object.h"

#include <charconv>

#include "application/session_switch.h"
#include "application/table_utilities.h"
#include "base/text.h"
#include "host/context.h"
#include "tables/data_session.h"

namespace dilna {
std::optional<int> listed_brand(std::string_view listed) {
  const std::string t = text::trim(listed);
  int n = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The number must fill the whole trimmed text: "016" gives 16, while "16a" and an empty text
  // give none.
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return n;
}

std::span<const std::string> served_brands(const Context& context) {
  const auto& brands = context.goTC.aZnacPodpory;
  // A negative count serves no brand, and a count beyond the list's end is cut to its size.
  const std::size_t count = std::min(brands.size(), static_cast<std::size_t>(std::max(context.goTC.iZnacPodpory, 0)));
  return std::span<const std::string>(brands).first(count);
}

bool ApplicationObject::podporaznacky(const Context& context, int brand) {
  for (const std::string& listed : served_brands(context))
    if (listed_brand(listed) == brand) return true;
  return false;
}

void ApplicationObject::zavri_dbf(Context& context, DataSession* session, std::initializer_list<Value> aliases) {
  DataSession& s = session != nullptr ? *session : *context.data;
  SelectionKept selection(s);
  ZAVRI_DBF(s, std::vector<Value>(aliases));
}

void host_error(Context& context, const Error& error) {
  // The number is stored first, so a handler that reads ierror finds this error.
  if (context.goApp != nullptr) context.goApp->ierror = error.number();
  context.goEr.Handle("goApp", error, context.data_session_id);
}

}  // namespace dilna
