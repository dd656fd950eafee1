#pragma once
// The end of a write's transaction (_zapis_trans): with success every open level is ended;
// otherwise every level is rolled back and the buffers of the write's tables reverted, so that
// the document, its open items, deposits and its posting disappear together.
#include <span>
#include <string_view>

namespace dilna {

class DataSession;

// Tables of each class's write, reverted on failure when open in the session.
inline constexpr std::string_view invoice_write_tables[] = {"fi_hlav",  "fi_radky", "fi_parov", "fi_plat_et", "uc_hlav",
                                                            "uc_radky", "fi_karty", "fi_zaloh", "zmeny"};
inline constexpr std::string_view cash_write_tables[] = {"fi_plat", "fi_plat_et", "fi_polo",  "fi_fina",  "fi_parov",
                                                         "fi_hlav", "uc_hlav",    "uc_radky", "fi_karty", "fi_zaloh"};
inline constexpr std::string_view internal_write_tables[] = {"uc_hlav", "uc_radky"};

void end_write_transaction(DataSession& session, bool ok, std::span<const std::string_view> tables);

}  // namespace dilna
