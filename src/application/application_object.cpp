#include "application/application_object.h"

#include <charconv>

#include "base/text.h"
#include "host/context.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// A served brand as the host lists it: its number, whatever leading zeros or blanks it has.
std::optional<int> brand_number(std::string_view listed) {
  const std::string t = text::trim(listed);
  int n = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return n;
}

}  // namespace

bool ApplicationObject::podporaznacky(const Context& context, int brand) const {
  const auto& brands = context.goTC.aZnacPodpory;
  const std::size_t count = std::min(brands.size(), static_cast<std::size_t>(std::max(context.goTC.iZnacPodpory, 0)));
  for (std::size_t i = 0; i < count; ++i)
    if (brand_number(brands[i]) == brand) return true;
  return false;
}

void ApplicationObject::zavri_dbf(Context& context, DataSession* session, std::initializer_list<Value> aliases) const {
  DataSession& s = session != nullptr ? *session : *context.data;
  const std::string selected = s.selected_alias();
  int given = 0;
  for (const Value& alias : aliases) {
    if (++given > 10 || !alias.is<Text>()) break;
    if (s.is_open(alias.get<Text>())) s.close(alias.get<Text>());
  }
  if (!selected.empty() && s.is_open(selected)) s.select(selected);
}

}  // namespace dilna
