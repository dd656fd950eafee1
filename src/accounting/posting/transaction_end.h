#pragma once
// The end of a write's transaction (_zapis_trans): with success every open level is ended;
// otherwise every level is rolled back and the buffers of the write's tables reverted, so that
// the document, its open items, deposits and its posting disappear together.
#include <span>
#include <string_view>

namespace dilna {

class DataSession;
class Error;
struct Context;

// Tables of each class's write, reverted on failure when open in the session.
inline constexpr std::string_view invoice_write_tables[] = {"fi_hlav",  "fi_radky", "fi_parov", "fi_plat_et", "uc_hlav",
                                                            "uc_radky", "fi_karty", "fi_zaloh", "zmeny"};
inline constexpr std::string_view cash_write_tables[] = {"fi_plat", "fi_plat_et", "fi_polo",  "fi_fina",  "fi_parov",
                                                         "fi_hlav", "uc_hlav",    "uc_radky", "fi_karty", "fi_zaloh"};
inline constexpr std::string_view internal_write_tables[] = {"uc_hlav", "uc_radky"};

void end_write_transaction(DataSession& session, bool ok, std::span<const std::string_view> tables);

// Ends the write's own transaction as end_write_transaction does. A COMMIT that fails (a full
// disk) has rolled everything back: the tables are reverted as after a failure, the store's error
// goes quietly to the error log of `object`, as the write's refusal says no more than "not
// stored", and the result is false. Otherwise the result is true.
bool end_own_write_transaction(Context& context, std::string_view object, bool ok,
                               std::span<const std::string_view> tables);

// The store's error of a failed COMMIT, quietly to the error log of `object`.
void log_failed_commit(Context& context, std::string_view object, const Error& error);

}  // namespace dilna
