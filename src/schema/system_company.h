#pragma once
// The company tables of the suite's system database (folder "system" below the suite's root):
// the firms and branches, their addresses and their main contacts' connections. Only what the
// e-invoice reads of a branch that the host has no card for.
#include "tables/field.h"

namespace dilna {

// The database these tables belong to.
inline constexpr std::string_view system_database = "system";

// One row per firm or branch.
namespace firma {
inline constexpr Field<Int> f_id{"f_id", 11};  // the firm's or branch's id
inline constexpr Field<Text> f_ico{"f_ico", 20};
inline constexpr Field<Text> f_dic{"f_dic", 20};
inline constexpr Field<Text> f_registr{"f_registr", 100};  // the commercial-register entry
inline constexpr Field<Int> f_aproid{"f_aproid", 11};      // its address (firma_ad.fa_id)
inline constexpr Field<Int> f_hkoid{"f_hkoid", 11};        // its main contact (firma_ts.fk_id)
inline constexpr Tag F_ID{"F_ID", f_id};
inline constexpr FieldInfo fields[] = {f_id, f_ico, f_dic, f_registr, f_aproid, f_hkoid};
inline constexpr Tag tags[] = {F_ID};
inline constexpr TableDef table{"firma", fields, tags};
}  // namespace firma

// The firms' addresses.
namespace firma_ad {
inline constexpr Field<Int> fa_id{"fa_id", 11};
inline constexpr Field<Text> fa_firma1{"fa_firma1", 40};  // name lines
inline constexpr Field<Text> fa_firma2{"fa_firma2", 40};
inline constexpr Field<Text> fa_ulice1{"fa_ulice1", 40};  // street, building number
inline constexpr Field<Text> fa_ulice2{"fa_ulice2", 40};
inline constexpr Field<Text> fa_misto{"fa_misto", 40};
inline constexpr Field<Text> fa_psc{"fa_psc", 10};
inline constexpr Tag FA_ID{"FA_ID", fa_id};
inline constexpr FieldInfo fields[] = {fa_id, fa_firma1, fa_firma2, fa_ulice1, fa_ulice2, fa_misto, fa_psc};
inline constexpr Tag tags[] = {FA_ID};
inline constexpr TableDef table{"firma_ad", fields, tags};
}  // namespace firma_ad

// The connections of a contact: kind 10 telephone, 20 fax, 30 mobile, 40 e-mail.
namespace firma_ts {
inline constexpr Field<Int> fk_id{"fk_id", 11};  // the contact
inline constexpr Field<Int> typ{"typ", 11};      // the kind
inline constexpr Field<Text> fs_spoj{"fs_spoj", 60};
inline constexpr Tag FK_ID{"FK_ID", fk_id};
inline constexpr FieldInfo fields[] = {fk_id, typ, fs_spoj};
inline constexpr Tag tags[] = {FK_ID};
inline constexpr TableDef table{"firma_ts", fields, tags};
}  // namespace firma_ts

}  // namespace dilna
