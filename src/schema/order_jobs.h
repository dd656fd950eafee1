#pragma once
// The jobs an order's work is divided into, and the order's contract price.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// One job of an order: a numbered work package with a title.
namespace zak_jobs {
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> cis_job{"cis_job", 11};  // job number, which orders the jobs
inline constexpr Field<Text> nadpis{"nadpis", 100};  // title
inline constexpr Tag AJOBS_ID{"AJOBS_ID", ajobs_id};
inline constexpr Tag CZAK{"CZAK", czak, cis_job};
inline constexpr FieldInfo fields[] = {ajobs_id, czak, cis_job, nadpis};
inline constexpr Tag tags[] = {AJOBS_ID, CZAK};
inline constexpr TableDef table{"zak_jobs", fields, tags, "ajobs_id", home::job_orders};
}  // namespace zak_jobs

// Contract prices of orders: a header row (row 0) with the whole price and the priced lines.
namespace zak_smlc {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> zm_radek{"zm_radek", 11};       // row number; 0 the header row
inline constexpr Field<Decimal> zm_cena{"zm_cena", 12, 2};  // price without VAT
inline constexpr Field<Text> zm_kod{"zm_kod", 20};          // item code
inline constexpr Field<Text> zm_popis{"zm_popis", 50};      // text
inline constexpr Field<Int> zm_typdph{"zm_typdph", 11};     // VAT type, 0 read as 1
inline constexpr Field<Int> zm_kodoper{"zm_kodoper", 11};   // item kind of the line's rows
inline constexpr Field<Int> zm_id{"zm_id", 11};
inline constexpr Tag CZAK_RADEK{"CZAK_RADEK", czak, zm_radek};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, zm_radek, zm_cena, zm_kod, zm_popis, zm_typdph, zm_kodoper, zm_id};
inline constexpr Tag tags[] = {CZAK_RADEK, CZAK};
inline constexpr TableDef table{"zak_smlc", fields, tags, {}, home::job_orders};
}  // namespace zak_smlc

}  // namespace dilna
