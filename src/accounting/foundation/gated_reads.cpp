#include "accounting/foundation/gated_reads.h"

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/alias_state.h"
#include "tables/installation.h"

namespace dilna {

bool GatedReads::kept(const Table& table) const {
  return gate_ != nullptr && table.installation() != nullptr && &table.installation()->gate() == gate_;
}

GatedReads::Source GatedReads::source_of(const Table& table) { return {&table, table.hides_deleted()}; }

const Row& GatedReads::settings(Table& uc_nast) {
  const Source source = source_of(uc_nast);
  if (settings_source_ == source && kept(uc_nast)) return settings_;
  settings_ = settings_row(uc_nast);  // assigned, so that a row handed out before stays a live row
  if (kept(uc_nast))
    settings_source_ = source;
  else
    settings_source_.reset();  // read outside the gate: read again under it
  return settings_;
}

void GatedReads::release() {
  gate_ = nullptr;
  settings_source_.reset();
  lists_.clear();
  accounts_.clear();
}

ListRows GatedReads::code_list(const Table& ci_polo, Int list) {
  if (!kept(ci_polo)) return std::make_shared<const std::vector<Row>>(code_list_rows(ci_polo, list));
  ListRows& rows = lists_[{source_of(ci_polo), list}];
  if (!rows) rows = std::make_shared<const std::vector<Row>>(code_list_rows(ci_polo, list));
  return rows;
}

std::optional<Row> GatedReads::account(const Table& uc_osno, std::string_view number) {
  const std::string wanted = text::trim(number);
  if (!kept(uc_osno)) return uc_osno.first(uc_osno::CISLO_UC, wanted);
  const auto key = std::make_pair(source_of(uc_osno), wanted);
  auto found = accounts_.find(key);
  if (found == accounts_.end()) found = accounts_.emplace(key, uc_osno.first(uc_osno::CISLO_UC, wanted)).first;
  return found->second;
}

std::optional<Row> first_with_code(const ListRows& rows, std::string_view code) {
  return first_row_with_code(*rows, code);
}

}  // namespace dilna
