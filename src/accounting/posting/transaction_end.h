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
struct DocumentCommon;

// Tables of each class's write, reverted on failure when open in the session.
inline constexpr std::string_view invoice_write_tables[] = {"fi_hlav",  "fi_radky", "fi_parov", "fi_plat_et", "uc_hlav",
                                                            "uc_radky", "fi_karty", "fi_zaloh", "zmeny"};
inline constexpr std::string_view cash_write_tables[] = {"fi_plat", "fi_plat_et", "fi_polo",  "fi_fina",  "fi_parov",
                                                         "fi_hlav", "uc_hlav",    "uc_radky", "fi_karty", "fi_zaloh"};
inline constexpr std::string_view internal_write_tables[] = {"uc_hlav", "uc_radky"};

void end_write_transaction(DataSession& session, bool ok, std::span<const std::string_view> tables);

// Ends a writer's own transaction: with `ok` every open level is ended, otherwise every level is
// rolled back. A COMMIT that fails (a full disk) has rolled everything back; the store's error
// goes quietly to the document's error log, as the write's refusal says no more than "not
// stored", and the result is false. After a rollback the write's changes in `tables` are
// dropped, and the host's own pending changes there, which the write's commits had taken into
// the lost transaction, are pending again: the host loses nothing it had not stored. The result
// is false only for the failed COMMIT.
bool end_own_write_transaction(Context& context, const DocumentCommon& document, bool ok,
                               std::span<const std::string_view> tables);

// The store's error of a failed COMMIT, quietly to the error log of `object`.
void log_failed_commit(Context& context, std::string_view object, const Error& error);

}  // namespace dilna
