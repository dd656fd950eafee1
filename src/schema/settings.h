#pragma once
// Settings tables of the workshop below the data root: the general workshop settings and
// their branch overrides, brand settings, the identity of the installation, the operations
// classifier, personal job-order settings with their defaults, warehouses and the record-id
// counter. Brand tables keep many fields of their brand's own; the layouts here name the
// ones the module reads, and a stored table may have more.
#include "schema/record_ids.h"
#include "schema/warehouses.h"
#include "tables/field.h"

namespace dilna {

// General workshop settings, one row ("servis\free\zakazky").
namespace zakazky {
inline constexpr Field<Int> z_plnituct{"z_plnituct", 1};  // 1 in the row added to an empty table
inline constexpr Field<Int> z_validduz{"z_validduz", 1};
inline constexpr Field<Int> z_rezobnew{"z_rezobnew", 1};
inline constexpr Field<Int> z_iddrzfak{"z_iddrzfak", 11};  // deposit kinds, overridden per branch
inline constexpr Field<Int> z_iddrzvyz{"z_iddrzvyz", 11};
inline constexpr Field<Int> z_iddrzkar{"z_iddrzkar", 11};
inline constexpr Field<Int> z_volvydej{"z_volvydej", 1};  // above 0: free issue of material allowed
inline constexpr Field<Int> z_odlev{"z_odlev", 1};        // above 0: the installation keeps no stock
inline constexpr Field<Int> z_cizimena{"z_cizimena", 1};  // above 0: foreign currencies are loaded
inline constexpr Field<Text> z_smsuz{"z_smsuz", 30};      // SMS gateway user
inline constexpr Field<Text> z_smshsl{"z_smshsl", 30};    // SMS gateway password: never logged
inline constexpr Field<Int> z_proxy{"z_proxy", 1};
inline constexpr Field<Text> z_proxyjm{"z_proxyjm", 60};
inline constexpr Field<Text> z_proxyuz{"z_proxyuz", 30};
inline constexpr Field<Text> z_proxyhsl{"z_proxyhsl", 30};  // proxy password: never logged
inline constexpr Field<Int> z_flags{"z_flags", 11};         // bit sets read by the job order
inline constexpr Field<Int> z_flags1{"z_flags1", 11};
inline constexpr Field<Int> z_flags2{"z_flags2", 11};
// The small-material surcharge: switch, percentage, base (1 material, 2 labour, 3 both),
// limit switch and limit, rounding (1 units, 2 tenths, else hundredths), mechanic.
inline constexpr Field<Int> z_djm{"z_djm", 1};
inline constexpr Field<Decimal> z_djmproc{"z_djmproc", 6, 2};
inline constexpr Field<Int> z_djmzceho{"z_djmzceho", 1};
inline constexpr Field<Int> z_djmomez{"z_djmomez", 1};
inline constexpr Field<Decimal> z_djmkc{"z_djmkc", 12, 2};
inline constexpr Field<Int> z_djmzaok{"z_djmzaok", 1};
inline constexpr Field<Int> z_djmmech{"z_djmmech", 11};
inline constexpr Field<Int> z_OdpocZal{"z_odpoczal", 1};  // 2: deposits are deducted from the final amount
inline constexpr Field<Int> z_statzjis{"z_statzjis", 1};  // customer statistics: 1 always, 2 new orders
inline constexpr Field<Int> z_histzjis{"z_histzjis", 1};  // vehicle history: 1 always, 2 new orders
inline constexpr Field<Int> z_ukonzak{"z_ukonzak", 1};    // above 0: the completion date closes an order
// How the final bill lists its lines.
inline constexpr Field<Int> z_djmvypis{"z_djmvypis", 1};  // 2: the surcharge is not listed among the positions
inline constexpr Field<Int> z_sortskup{"z_sortskup", 1};  // 1: sort by operation group first
inline constexpr Field<Int> z_tvyrskl{"z_tvyrskl", 1};    // 2: the stock number instead of the part number
inline constexpr Field<Int> z_tvydskl{"z_tvydskl", 1};    // 1: material by warehouse
inline constexpr Field<Int> z_ord_tmat{"z_ord_tmat", 1};  // 2: material lines in issue order
inline constexpr Field<Int> z_tnulkul{"z_tnulkul", 1};    // above 0: print lines whose share is 0
inline constexpr Field<Int> z_tnulkonc{"z_tnulkonc", 1};  // 0: keep lines whose price is 0
inline constexpr Field<Int> z_slevsum{"z_slevsum", 1};    // 0: a discounted item goes as one unit
inline constexpr Field<Int> z_tiskslkc{"z_tiskslkc", 1};  // 1: print the discount subtotal rows
inline constexpr Field<Int> z_tisklakm{"z_tisklakm", 1};  // 1: split the labour subtotal off "MJ" positions
inline constexpr Field<Int> z_skupkoop{"z_skupkoop", 1};  // below 3: subcontracts take operations 3 and 4
inline constexpr Field<Int> z_nakuppra{"z_nakuppra", 1};  // 0: subcontracting rows carry their purchase price
// Cash rounding of the final price by payment form (F, H, N, K): 1 tenths, 2 halves, 3 units,
// 4 cents, 5 twentieths.
inline constexpr Field<Int> z_zaokrf{"z_zaokrf", 1};
inline constexpr Field<Int> z_zaokrh{"z_zaokrh", 1};
inline constexpr Field<Int> z_zaokrn{"z_zaokrn", 1};
inline constexpr Field<Int> z_zaokrk{"z_zaokrk", 1};
inline constexpr FieldInfo fields[] = {
    z_plnituct, z_validduz, z_rezobnew, z_iddrzfak, z_iddrzvyz, z_iddrzkar, z_volvydej, z_odlev,    z_cizimena,
    z_smsuz,    z_smshsl,   z_proxy,    z_proxyjm,  z_proxyuz,  z_proxyhsl, z_flags,    z_flags1,   z_flags2,
    z_djm,      z_djmproc,  z_djmzceho, z_djmomez,  z_djmkc,    z_djmzaok,  z_djmmech,  z_OdpocZal, z_statzjis,
    z_histzjis, z_ukonzak,  z_djmvypis, z_sortskup, z_tvyrskl,  z_tvydskl,  z_ord_tmat, z_tnulkul,  z_tnulkonc,
    z_slevsum,  z_tiskslkc, z_tisklakm, z_skupkoop, z_nakuppra, z_zaokrf,   z_zaokrh,   z_zaokrn,   z_zaokrk};
inline constexpr TableDef table{"zakazky", fields};
}  // namespace zakazky

// Deposit-kind settings of the branches ("servis\free\zal_dr_prov"), keyed by company id.
namespace zal_dr_prov {
inline constexpr Field<Int> f_id{"f_id", 11};
inline constexpr Field<Int> z_iddrzfak{"z_iddrzfak", 11};
inline constexpr Field<Int> z_iddrzvyz{"z_iddrzvyz", 11};
inline constexpr Field<Int> z_iddrzkar{"z_iddrzkar", 11};
inline constexpr Tag F_ID{"F_ID", f_id};
inline constexpr FieldInfo fields[] = {f_id, z_iddrzfak, z_iddrzvyz, z_iddrzkar};
inline constexpr Tag tags[] = {F_ID};
inline constexpr TableDef table{"zal_dr_prov", fields, tags};
}  // namespace zal_dr_prov

// A brand's settings, one row per company ("016\free\nastnora", "400\free\nast_400", ...).
namespace nast_znacky {
inline constexpr Field<Int> f_id{"f_id", 11};
inline constexpr Field<Int> p_saga2{"p_saga2", 1};      // the brand's warranty system is linked
inline constexpr Field<Int> p_zaktext{"p_zaktext", 1};  // 0: the brand-005 order texts stand in for missing ones
inline constexpr FieldInfo fields[] = {f_id, p_saga2, p_zaktext};
inline constexpr TableDef table{"nast_znacky", fields};
}  // namespace nast_znacky

// A brand system's settings per user ("001\free\ewanet", "026\free\asa").
namespace nast_uzivatele {
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<Int> f_id{"f_id", 11};
inline constexpr Field<Text> dealer{"dealer", 20};  // the user's dealer code in the brand system
inline constexpr FieldInfo fields[] = {uzi_id, f_id, dealer};
inline constexpr TableDef table{"nast_uzivatele", fields};
}  // namespace nast_uzivatele

// Identity of the installation per company registration number ("service\identtc" under the
// system root).
namespace identtc {
inline constexpr Field<Text> ico{"ico", 12};
inline constexpr Field<Text> worksid{"worksid", 10};
inline constexpr Field<bool> audatex{"audatex"};
inline constexpr Field<bool> bd000cz{"bd000cz"};
inline constexpr Field<bool> bd000sk{"bd000sk"};
inline constexpr Field<bool> bd005sk{"bd005sk"};
inline constexpr Field<bool> cebia{"cebia"};
inline constexpr Field<Int> tech1_id{"tech1_id", 11};
inline constexpr Field<Int> tech2_id{"tech2_id", 11};
inline constexpr Field<Text> cebiatypz{"cebiatypz", 10};
inline constexpr FieldInfo fields[] = {ico,     worksid, audatex,  bd000cz,  bd000sk,
                                       bd005sk, cebia,   tech1_id, tech2_id, cebiatypz};
inline constexpr TableDef table{"identtc", fields};
}  // namespace identtc

// Operations classifier ("servis\ciselnik\tr_oper").
namespace tr_oper {
inline constexpr Field<Int> oper_id{"oper_id", 6};
inline constexpr Field<Text> popis{"popis", 50};
inline constexpr Field<Text> kodoperpoz{"kodoperpoz", 10};  // operation code of a labour position
inline constexpr Field<Text> kodopermat{"kodopermat", 10};  // operation code of material
inline constexpr FieldInfo fields[] = {oper_id, popis, kodoperpoz, kodopermat};
inline constexpr TableDef table{"tr_oper", fields};
}  // namespace tr_oper

// Personal job-order settings, one row per user ("servis\free\osnaza_f").
namespace osnaza_f {
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<Int> o_otevzakk{"o_otevzakk", 1};  // which open orders the order check lists
inline constexpr Field<Int> o_nastav{"o_nastav", 11};     // bit set of personal switches
inline constexpr Field<Int> o_pohled{"o_pohled", 2};      // view mode
inline constexpr Field<Int> o_dluhuzav{"o_dluhuzav", 1};  // 1: look for debts when an order is closed
inline constexpr Field<Int> o_bezdtdok{"o_bezdtdok", 1};  // above 0: no completion date on a new order
inline constexpr Tag UZI_ID{"UZI_ID", uzi_id};
inline constexpr FieldInfo fields[] = {uzi_id, o_otevzakk, o_nastav, o_pohled, o_dluhuzav, o_bezdtdok};
inline constexpr Tag tags[] = {UZI_ID};
inline constexpr TableDef table{"osnaza_f", fields, tags};
}  // namespace osnaza_f

// Defaults of new settings rows ("servis\ciselnik\defset"). Rows of ds_typ 1 fill a new
// personal settings row. An empty `bit` sets the whole field from `value`; a bit number sets
// or clears that bit of a numeric field.
namespace defset {
inline constexpr Field<Int> ds_typ{"ds_typ", 3};
inline constexpr Field<Text> property{"property", 20};  // a field name of the target table
inline constexpr Field<Text> value{"value"};
inline constexpr Field<Text> bit{"bit", 2};
inline constexpr FieldInfo fields[] = {ds_typ, property, value, bit};
inline constexpr TableDef table{"defset", fields};
}  // namespace defset

}  // namespace dilna
