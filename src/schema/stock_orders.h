#pragma once
// Stock the final bill reads besides the movements: reservations of stock items for job orders,
// purchase-order lines of job orders (skkobjed for orders of type 6), stock cards, and the
// links of movements to purchase-order lines. The bill only gives an empty row id.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// The fields reservations and purchase-order lines share.
namespace stock_order_line {
inline constexpr Field<Text> czak{"czak", 8};           // job order
inline constexpr Field<Int> id{"id", 11};               // row id; 0 until a bill gives one
inline constexpr Field<Int> sklad_id{"sklad_id", 11};   // warehouse
inline constexpr Field<Int> poloz_id{"poloz_id", 11};   // stock card
inline constexpr Field<Text> sjkpov{"sjkpov", 20};      // part number
inline constexpr Field<Text> snazev{"snazev", 50};      // name
inline constexpr Field<Text> snazed{"snazed", 50};      // second name line
inline constexpr Field<Decimal> skusy{"skusy", 10, 3};  // reserved or ordered quantity
inline constexpr Field<Text> sjedno{"sjedno", 3};       // unit
inline constexpr Field<Text> kdo{"kdo", 10};            // user who entered it
inline constexpr Field<Decimal> sslev{"sslev", 6, 2};   // discount in per cent
inline constexpr Field<Int> typdph{"typdph", 1};        // VAT type
inline constexpr Field<Text> paket{"paket", 15};        // package code
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};   // job of the order
inline constexpr Tag CZAK{"czak", czak};
inline constexpr Tag CZAKSJKPOV{"czaksjkpov", czak, sjkpov};
}  // namespace stock_order_line

namespace skrezer {
using namespace stock_order_line;
inline constexpr Field<Decimal> socena{"socena", 14, 4};   // unit selling price without VAT
inline constexpr Field<Int> skobjed_id{"skobjed_id", 11};  // the purchase-order line it came from
inline constexpr FieldInfo fields[] = {czak,   id,  sklad_id, poloz_id, sjkpov, snazev, snazed,   skusy,
                                       sjedno, kdo, socena,   sslev,    typdph, paket,  ajobs_id, skobjed_id};
inline constexpr Tag tags[] = {CZAK, CZAKSJKPOV};
inline constexpr TableDef table{"skrezer", fields, tags, {}, home::stock};
}  // namespace skrezer

namespace skobjed {
using namespace stock_order_line;
inline constexpr Field<Decimal> sklv{"sklv", 10, 3};          // quantity received
inline constexpr Field<Int> vykryto{"vykryto", 1};            // 1: covered
inline constexpr Field<Text> typob{"typob", 1};               // kind of order
inline constexpr Field<Decimal> sprocena{"sprocena", 14, 4};  // unit selling price without VAT
inline constexpr Field<Decimal> scena{"scena", 14, 4};        // unit purchase price
inline constexpr Field<Text> kobje{"kobje", 10};              // supplier order; empty while not placed
inline constexpr Field<Date> eta{"eta"};                      // expected arrival
inline constexpr Field<Text> kod_stav{"kod_stav", 4};         // state of the line
inline constexpr Field<Text> sjkpovn{"sjkpovn", 20};          // part number as ordered
inline constexpr Tag SKOBJED_ID{"skobjed_id", id};
inline constexpr FieldInfo fields[] = {czak,   id,       sklad_id, poloz_id, sjkpov, snazev,   snazed, skusy,
                                       sjedno, kdo,      sslev,    typdph,   paket,  ajobs_id, sklv,   vykryto,
                                       typob,  sprocena, scena,    kobje,    eta,    kod_stav, sjkpovn};
inline constexpr Tag tags[] = {CZAK, CZAKSJKPOV, SKOBJED_ID};
inline constexpr TableDef table{"skobjed", fields, tags, {}, home::stock};
}  // namespace skobjed

namespace skkobjed {
using namespace skobjed;
inline constexpr TableDef table{"skkobjed", skobjed::fields, skobjed::tags, {}, home::stock};
}  // namespace skkobjed

// Stock cards.
namespace sklad {
inline constexpr Field<Int> poloz_id{"poloz_id", 11};
inline constexpr Field<Text> smisto{"smisto", 10};  // storage location
inline constexpr Field<Text> srabsk{"srabsk", 2};   // rebate group
inline constexpr Field<Text> spopis{"spopis", 50};  // description
inline constexpr Field<Text> sjedno{"sjedno", 3};
inline constexpr Field<Text> dodavatel{"dodavatel", 10};
inline constexpr Field<Int> vyr_id{"vyr_id", 11};
inline constexpr Field<Text> tr_pr_m{"tr_pr_m", 10};         // tyre label: rolling resistance class
inline constexpr Field<Text> tr_p_uc{"tr_p_uc", 10};         // wet grip class
inline constexpr Field<Decimal> hl_odval{"hl_odval", 5, 0};  // rolling noise in dB
inline constexpr Field<Text> sucet{"sucet", 3};              // synthetic part of the stock account
inline constexpr Field<Text> sanal{"sanal", 6};              // analytic part
inline constexpr Tag POLOZ_ID{"POLOZ_ID", poloz_id};
inline constexpr FieldInfo fields[] = {poloz_id, smisto,  srabsk,  spopis,   sjedno, dodavatel,
                                       vyr_id,   tr_pr_m, tr_p_uc, hl_odval, sucet,  sanal};
inline constexpr Tag tags[] = {POLOZ_ID};
inline constexpr TableDef table{"sklad", fields, tags, {}, home::stock};
}  // namespace sklad

// Links of movements to the purchase-order lines they came from.
namespace skidro {
inline constexpr Field<Int> id{"id", 11};  // the movement
inline constexpr Field<Int> skobjed_id{"skobjed_id", 11};
inline constexpr Tag ID{"ID", id};
inline constexpr FieldInfo fields[] = {id, skobjed_id};
inline constexpr Tag tags[] = {ID};
inline constexpr TableDef table{"skidro", fields, tags, {}, home::stock};
}  // namespace skidro

// Issue slips of job orders: a slip not yet closed marks its movements in the popup list.
namespace skzakvyd {
inline constexpr Field<Text> cvyd{"cvyd", 6};   // slip number
inline constexpr Field<Int> auzav{"auzav", 1};  // 0: not yet closed
inline constexpr Tag CVYD{"CVYD", cvyd};
inline constexpr FieldInfo fields[] = {cvyd, auzav};
inline constexpr Tag tags[] = {CVYD};
inline constexpr TableDef table{"skzakvyd", fields, tags, {}, home::stock};
}  // namespace skzakvyd

// State texts of purchase-order lines, by brand, warehouse and state code.
namespace objederr {
inline constexpr Field<Int> znacka_id{"znacka_id", 11};
inline constexpr Field<Int> sklad_id{"sklad_id", 11};
inline constexpr Field<Text> kod_stav{"kod_stav", 4};
inline constexpr Field<Text> texx2{"texx2", 60};  // the state's text
inline constexpr Tag KOD_STAV{"kod_stav", kod_stav};
inline constexpr FieldInfo fields[] = {znacka_id, sklad_id, kod_stav, texx2};
inline constexpr Tag tags[] = {KOD_STAV};
inline constexpr TableDef table{"objederr", fields, tags, {}, home::stock};
}  // namespace objederr

// Financial items of orders, and their code list.
namespace zak_finpol {
inline constexpr Field<Int> aozak_id{"aozak_id", 11};
inline constexpr Field<Int> aktivni{"aktivni", 1};  // 1 active
inline constexpr Field<Int> typ_pol{"typ_pol", 11};
inline constexpr Field<Int> typdph{"typdph", 1};
inline constexpr Field<Decimal> zaklad_dph{"zaklad_dph", 12, 2};  // amount without VAT
inline constexpr Field<Decimal> sazba_dph{"sazba_dph", 5, 2};     // rate printed on the bill
inline constexpr Tag AOZAK_ID{"aozak_id", aozak_id};
inline constexpr FieldInfo fields[] = {aozak_id, aktivni, typ_pol, typdph, zaklad_dph, sazba_dph};
inline constexpr Tag tags[] = {AOZAK_ID};
inline constexpr TableDef table{"zak_finpol", fields, tags, {}, home::job_orders};
}  // namespace zak_finpol

namespace dfinpol {
inline constexpr Field<Int> typ_pol{"typ_pol", 11};
inline constexpr Field<Int> cislo_oper{"cislo_oper", 11};  // operation of the document row
inline constexpr Field<Text> popis{"popis", 50};
inline constexpr Tag TYP_POL{"typ_pol", typ_pol};
inline constexpr FieldInfo fields[] = {typ_pol, cislo_oper, popis};
inline constexpr Tag tags[] = {TYP_POL};
inline constexpr TableDef table{"dfinpol", fields, tags, {}, home::workshop_code_lists};
}  // namespace dfinpol

}  // namespace dilna
