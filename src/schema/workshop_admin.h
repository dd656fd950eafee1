#pragma once
// Tables of the workshop's administration: document headings, order relations, user rights,
// executed scripts.
#include "tables/field.h"

namespace dilna {

// Document headings ("servis\ciselnik\pop_dokl"): per area and ident code, the heading texts.
namespace pop_dokl {
inline constexpr Field<Int> pop_obl{"pop_obl", 10};       // area: 1 job orders, 2 warehouses
inline constexpr Field<Text> pop_ident{"pop_ident", 10};  // order variant or warehouse; blank the area's default
inline constexpr Field<Int> pop_id{"pop_id", 10};         // heading id: 100-199 orders, 200-299 warehouses
inline constexpr Field<Text> pop_popis{"pop_popis", 60};  // name of the heading
inline constexpr Field<Text> pop_popvl{"pop_popvl", 60};  // the heading text used
inline constexpr Tag OBIDENTID{"OBIDENTID", pop_obl, pop_ident, pop_id};
inline constexpr FieldInfo fields[] = {pop_obl, pop_ident, pop_id, pop_popis, pop_popvl};
inline constexpr Tag tags[] = {OBIDENTID};
inline constexpr TableDef table{"pop_dokl", fields, tags};
}  // namespace pop_dokl

// Relations between orders ("servis\zakazky\zakvztah"): a derived order and its source.
namespace zakvztah {
inline constexpr Field<Text> czak1{"czak1", 8};          // source order
inline constexpr Field<Text> czak2{"czak2", 8};          // derived order
inline constexpr Field<Int> id_vztah{"id_vztah", 11};    // kind: 1 AudaWeb, 2 SilverDat
inline constexpr Field<Int> typ_vztah{"typ_vztah", 11};  // type: 1 one to one
inline constexpr Tag CZAK1{"CZAK1", czak1};
inline constexpr FieldInfo fields[] = {czak1, czak2, id_vztah, typ_vztah};
inline constexpr Tag tags[] = {CZAK1};
inline constexpr TableDef table{"zakvztah", fields, tags};
}  // namespace zakvztah

// User rights ("uzivatel\uzivpp_d"): one text of one-character rights per user, application
// and right group.
namespace uzivpp_d {
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<Int> apl_id{"apl_id", 11};    // application: 106 the workshop
inline constexpr Field<Int> upp_1id{"upp_1id", 11};  // right group: 3 job orders
inline constexpr Field<Int> upp_2id{"upp_2id", 11};
inline constexpr Field<Int> upp_3id{"upp_3id", 11};
inline constexpr Field<Text> upp_sezn{"upp_sezn", 254};  // rights by position
inline constexpr Tag UPPKEY1{"UPPKEY1", uzi_id, apl_id, upp_1id, upp_2id, upp_3id};
inline constexpr FieldInfo fields[] = {uzi_id, apl_id, upp_1id, upp_2id, upp_3id, upp_sezn};
inline constexpr Tag tags[] = {UPPKEY1};
inline constexpr TableDef table{"uzivpp_d", fields, tags};
}  // namespace uzivpp_d

// Rights by position in upp_sezn.
namespace order_right {
inline constexpr int create_orders = 1;
inline constexpr int create_credit_note_orders = 42;
inline constexpr int warranty_system = 101;
}  // namespace order_right

// Scripts the host has run once.
namespace skripty {
inline constexpr Field<Text> kod{"kod", 30};
inline constexpr FieldInfo fields[] = {kod};
inline constexpr TableDef table{"skripty", fields};
}  // namespace skripty

}  // namespace dilna
