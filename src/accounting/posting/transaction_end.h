#pragma once
// The end of a write's transaction (_zapis_trans): with success every open level is ended;
// otherwise every level is rolled back and the buffers of the write's tables reverted, so that
// the document, its open items, deposits and its posting disappear together.
#include <span>
#include <string_view>
#include "schema/cash.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"

namespace dilna {

class DataSession;
class Error;
struct Context;
struct DocumentCommon;

// Tables of each class's write, reverted on failure when open in the session.
inline constexpr std::string_view invoice_write_tables[] = {
    fi_hlav::table.name,  fi_radky::table.name, fi_parov::table.name, fi_plat_et::table.name, uc_hlav::table.name,
    uc_radky::table.name, fi_karty::table.name, fi_zaloh::table.name, zmeny::table.name};
inline constexpr std::string_view cash_write_tables[] = {
    fi_plat::table.name, fi_plat_et::table.name, fi_polo::table.name,  fi_fina::table.name,  fi_parov::table.name,
    fi_hlav::table.name, uc_hlav::table.name,    uc_radky::table.name, fi_karty::table.name, fi_zaloh::table.name};
inline constexpr std::string_view internal_write_tables[] = {uc_hlav::table.name, uc_radky::table.name};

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
