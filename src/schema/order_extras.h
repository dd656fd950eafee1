#pragma once
// The extra tables a job order is loaded with: brand records, marks and notes per order, cost
// centres and bank accounts, equipment, order groups, campaigns, tyre storage, the brand-7
// model lists and the customers' marketing data; and the host's cursors that the order form
// shows them in.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace home {
// The brand-7 free tables.
inline constexpr TableHome brand_007_free{TableRoot::data_root, "007\\free\\"};
// The suite's system tables below the data root, such as the company's bank accounts.
inline constexpr TableHome data_system{TableRoot::data_root, "system\\"};
}  // namespace home

// Presence of a row per order: QX_ZAK (a claim was made), EXT_ZAK (an outside order),
// GOODWILL and ZADOSTNV (brand-7 goodwill and replacement-vehicle requests).
namespace order_mark {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef qx_zak{"qx_zak", fields, tags, {}, home::job_orders};
inline constexpr TableDef ext_zak{"ext_zak", fields, tags, {}, home::job_orders};
inline constexpr TableDef goodwill{"goodwill", fields, tags, {}, home::brand_007_free};
inline constexpr TableDef zadostnv{"zadostnv", fields, tags, {}, home::brand_007_free};
}  // namespace order_mark

// Notes of an order: the parts replaced.
namespace zak_pozn {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> pozn{"pozn"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, pozn};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"zak_pozn", fields, tags, {}, home::job_orders};
}  // namespace zak_pozn

// Brand-9 values of an order; the host positions it.
namespace zak_spec {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> zp_dopr{"zp_dopr", 30};
inline constexpr Field<Text> stav_mth_p{"stav_mth_p", 10};
inline constexpr Field<Text> stav_mth_n{"stav_mth_n", 10};
inline constexpr Field<Text> apohon_n{"apohon_n", 10};
inline constexpr Field<Text> misto_urc{"misto_urc"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, zp_dopr, stav_mth_p, stav_mth_n, apohon_n, misto_urc};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"zak_spec", fields, tags, {}, home::job_orders};
}  // namespace zak_spec

// Dates of an order kept apart from its record.
namespace zak_hodnoty {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Date> adatuk{"adatuk"};              // closing date for brand purposes
inline constexpr Field<DateTime> adattimprv{"adattimprv"};  // first date and time
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, adatuk, adattimprv};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"zak_hodnoty", fields, tags, {}, home::job_orders};
}  // namespace zak_hodnoty

// The brand-702 record of an order: when the vehicle was taken in and given back.
namespace zak_702 {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<DateTime> zac_zas{"zac_zas"};  // start of the work
inline constexpr Field<DateTime> kon_zas{"kon_zas"};  // end of the work
inline constexpr Field<Text> poznamka{"poznamka"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, zac_zas, kon_zas, poznamka};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"zak_702", fields, tags, {}, home::job_orders};
}  // namespace zak_702

// The brand-7 record of an order.
namespace zak_007 {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> kod_opravy{"kod_opravy", 10};
inline constexpr Field<Text> poznamka{"poznamka"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, kod_opravy, poznamka};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"zak_007", fields, tags, {}, home::job_orders};
}  // namespace zak_007

// The brand-16 service record of an order.
namespace vsv_fiatbrand {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> popis{"popis"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, popis};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"vsv_fiatbrand", fields, tags, {}, home::job_orders};
}  // namespace vsv_fiatbrand

// Cost centres of the company.
namespace cur_str {
inline constexpr Field<Text> stredisko{"stredisko", 6};
inline constexpr Field<Text> nazev_po{"nazev_po", 20};
inline constexpr Tag STREDISKO{"STREDISKO", stredisko};
inline constexpr FieldInfo fields[] = {stredisko, nazev_po};
inline constexpr Tag tags[] = {STREDISKO};
inline constexpr TableDef table{"CUR_STR", fields, tags};
}  // namespace cur_str

// The company's bank accounts (sysfuc_d), copied into the session's cursor cUctyAll.
namespace sysfuc_d {
inline constexpr Field<Int> fu_id{"fu_id", 11};
inline constexpr Field<Text> fu_predc{"fu_predc", 6};
inline constexpr Field<Text> fu_cislo{"fu_cislo", 10};
inline constexpr Field<Text> fu_bkod{"fu_bkod", 4};
inline constexpr Field<Text> fu_nazev{"fu_nazev", 50};
inline constexpr Field<Text> fu_iban{"fu_iban", 34};
inline constexpr Field<Text> fu_swift{"fu_swift", 8};
inline constexpr Tag FU_ID{"FU_ID", fu_id};
inline constexpr FieldInfo fields[] = {fu_id, fu_predc, fu_cislo, fu_bkod, fu_nazev, fu_iban, fu_swift};
inline constexpr Tag tags[] = {FU_ID};
inline constexpr TableDef table{"sysfuc_d", fields, tags, "fu_id", home::data_system};
inline constexpr TableDef cursor{"cUctyAll", fields, tags};
}  // namespace sysfuc_d

// The bank accounts of the company card, when no cUctyAll exists.
namespace CUCTY {
inline constexpr Field<Int> cu_id{"cu_id", 11};
inline constexpr Field<Text> cu_predc{"cu_predc", 6};
inline constexpr Field<Text> cu_cislo{"cu_cislo", 10};
inline constexpr Field<Text> cu_bkod{"cu_bkod", 4};
inline constexpr Field<Text> cu_nazev{"cu_nazev", 50};
inline constexpr Field<Text> cu_swift{"cu_swift", 8};
inline constexpr Field<Text> cu_iban{"cu_iban", 34};
inline constexpr Tag CU_ID{"CU_ID", cu_id};
inline constexpr FieldInfo fields[] = {cu_id, cu_predc, cu_cislo, cu_bkod, cu_nazev, cu_swift, cu_iban};
inline constexpr Tag tags[] = {CU_ID};
inline constexpr TableDef table{"CUCTY", fields, tags};
}  // namespace CUCTY

// Brand-7 model lists: service inspections and maintenance per model code and country.
namespace si_007 {
inline constexpr Field<Text> model_kod{"model_kod", 10};
inline constexpr Tag MODEL_KOD{"MODEL_KOD", trimmed(model_kod)};
inline constexpr FieldInfo fields[] = {model_kod};
inline constexpr Tag tags[] = {MODEL_KOD};
inline constexpr TableDef table{"si", fields, tags, {}, home::brand_007_free};
}  // namespace si_007
namespace udruny {
inline constexpr Field<Text> model_kod{"model_kod", 10};
inline constexpr Field<Text> zeme{"zeme", 2};  // "CZ" or "SK"
inline constexpr Tag MODEL_KOD{"MODEL_KOD", trimmed(model_kod), zeme};
inline constexpr FieldInfo fields[] = {model_kod, zeme};
inline constexpr Tag tags[] = {MODEL_KOD};
inline constexpr TableDef table{"udruny", fields, tags, {}, home::brand_007_free};
}  // namespace udruny
namespace nahr_vozy {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> nahr_vuz{"nahr_vuz", 11};  // a replacement vehicle was lent
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, nahr_vuz};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"nahr_vozy", fields, tags, {}, home::brand_007_free};
}  // namespace nahr_vozy

// Campaigns of brand 7 and the vehicles and customers handled in them.
namespace kampanh {
inline constexpr Field<Int> id_kamp{"id_kamp", 11};
inline constexpr Field<Date> pla_od{"pla_od"};  // start of validity
inline constexpr Field<Date> pla_do{"pla_do"};  // end of validity
inline constexpr Tag PLA_DO{"PLA_DO", pla_do};
inline constexpr FieldInfo fields[] = {id_kamp, pla_od, pla_do};
inline constexpr Tag tags[] = {PLA_DO};
inline constexpr TableDef table{"kampanh", fields, tags, {}, home::job_orders};
}  // namespace kampanh
namespace kampanr {
inline constexpr Field<Int> id_kamp{"id_kamp", 11};
inline constexpr Field<Int> v_id{"v_id", 11};
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> czak{"czak", 8};  // the order the vehicle was handled in
inline constexpr Field<Text> pozn{"pozn"};     // an offer made after the campaign
inline constexpr Field<Int> stav_nabid{"stav_nabid", 11};
inline constexpr Field<Int> osloven{"osloven", 11};    // 1: the customer was addressed
inline constexpr Field<Int> ma_zajem{"ma_zajem", 11};  // the customer wants after-care
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr Tag IDKIDVCZAK{"IDKIDVCZAK", id_kamp, v_id, czak};
inline constexpr Tag IDKIDZCZAK{"IDKIDZCZAK", id_kamp, z_id, czak};
inline constexpr FieldInfo fields[] = {id_kamp, v_id, z_id, czak, pozn, stav_nabid, osloven, ma_zajem};
inline constexpr Tag tags[] = {CZAK, IDKIDVCZAK, IDKIDZCZAK};
inline constexpr TableDef table{"kampanr", fields, tags, {}, home::job_orders};
}  // namespace kampanr

// Tyre storage: the stored vehicles and their storage state.
namespace pn_vozidlo {
inline constexpr Field<Int> vozidlo_id{"vozidlo_id", 11};
inline constexpr Field<Int> v_id{"v_id", 11};
inline constexpr Field<Text> aspz{"aspz", 10};
inline constexpr Tag V_ID{"V_ID", v_id};
// The plate without blanks and dashes, in upper case, as the order's plate is compared.
inline constexpr Tag ASPZ_BM{"ASPZ_BM", compact_upper(aspz)};
inline constexpr FieldInfo fields[] = {vozidlo_id, v_id, aspz};
inline constexpr Tag tags[] = {V_ID, ASPZ_BM};
inline constexpr TableDef table{"pn_vozidlo", fields, tags};
}  // namespace pn_vozidlo
namespace pn_sklad {
inline constexpr Field<Int> vozidlo_id{"vozidlo_id", 11};
inline constexpr Field<Int> stav{"stav", 11};  // 1: stored
inline constexpr Tag VOZIDLO_ID{"VOZIDLO_ID", vozidlo_id};
inline constexpr FieldInfo fields[] = {vozidlo_id, stav};
inline constexpr Tag tags[] = {VOZIDLO_ID};
inline constexpr TableDef table{"pn_sklad", fields, tags};
}  // namespace pn_sklad

// The equipment catalogue, the equipment chosen per order and the order form's grid cursor.
namespace equipment_catalogue {  // the table doplnky
inline constexpr Field<Int> d_id{"d_id", 11};
inline constexpr Field<bool> d_aktivni{"d_aktivni"};
inline constexpr Field<Text> d_popis{"d_popis", 40};
inline constexpr Tag D_ID{"D_ID", d_id};
inline constexpr FieldInfo fields[] = {d_id, d_aktivni, d_popis};
inline constexpr Tag tags[] = {D_ID};
inline constexpr TableDef table{"doplnky", fields, tags, {}, home::workshop_code_lists};
}  // namespace equipment_catalogue
namespace adoplnky {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> d[] = {{"d1", 11},  {"d2", 11},  {"d3", 11},  {"d4", 11},  {"d5", 11},
                                   {"d6", 11},  {"d7", 11},  {"d8", 11},  {"d9", 11},  {"d10", 11},
                                   {"d11", 11}, {"d12", 11}, {"d13", 11}, {"d14", 11}, {"d15", 11},
                                   {"d16", 11}, {"d17", 11}, {"d18", 11}, {"d19", 11}, {"d20", 11}};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak,  d[0],  d[1],  d[2],  d[3],  d[4],  d[5],  d[6],  d[7],  d[8], d[9],
                                       d[10], d[11], d[12], d[13], d[14], d[15], d[16], d[17], d[18], d[19]};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"adoplnky", fields, tags, {}, home::job_orders};
}  // namespace adoplnky
namespace cvybava {
using equipment_catalogue::d_aktivni, equipment_catalogue::d_id, equipment_catalogue::d_popis;
inline constexpr Field<bool> vybrat{"vybrat"};  // chosen for the order
inline constexpr Tag D_ID{"D_ID", d_id};
inline constexpr FieldInfo fields[] = {d_id, d_aktivni, d_popis, vybrat};
inline constexpr Tag tags[] = {D_ID};
inline constexpr TableDef table{"cvybava", fields, tags};
}  // namespace cvybava

// Order groups offered on the order form, and the groups each order belongs to.
namespace cSkupinyZakazek {
inline constexpr Field<Int> kat_kod{"kat_kod", 10};
inline constexpr Field<Text> charakter{"charakter", 2};  // order character; empty: any
inline constexpr Field<Text> dzk_id{"dzk_id", 1};
inline constexpr Field<Text> tzk_id{"tzk_id", 1};
inline constexpr Field<Int> znac_id{"znac_id", 11};  // 999999: every brand
inline constexpr Field<Int> zruseno{"zruseno", 11};  // 0: in use
inline constexpr Field<bool> zaradit{"zaradit"};     // the order belongs to the group
inline constexpr FieldInfo fields[] = {kat_kod, charakter, dzk_id, tzk_id, znac_id, zruseno, zaradit};
inline constexpr TableDef table{"cSkupinyZakazek", fields};
}  // namespace cSkupinyZakazek
namespace askupiny {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> kat_kod{"kat_kod", 10};
inline constexpr Tag CZAKSKUP{"CZAKSKUP", czak, kat_kod};
inline constexpr FieldInfo fields[] = {czak, kat_kod};
inline constexpr Tag tags[] = {CZAKSKUP};
inline constexpr TableDef table{"askupiny", fields, tags, {}, home::job_orders};
}  // namespace askupiny

// Marketing data per customer.
namespace zakaznik_market {
inline constexpr Field<Int> id_hoxa{"id_hoxa", 11};  // customer id
inline constexpr Field<Text> h_text{"h_text"};       // marketing note
inline constexpr Field<bool> h_vrpost{"h_vrpost"};   // mail comes back
inline constexpr Tag ID_HOXA{"ID_HOXA", id_hoxa};
inline constexpr FieldInfo fields[] = {id_hoxa, h_text, h_vrpost};
inline constexpr Tag tags[] = {ID_HOXA};
inline constexpr TableDef table{"zakaznik_market", fields, tags, {}, home::customers};
}  // namespace zakaznik_market

// The order form's lists of the orderer's contact persons and their connections.
namespace ckontakty {
inline constexpr Field<Int> z_id{"z_id", 11};  // -1 the order's contact person, 0 the others
inline constexpr Field<Int> zk_id{"zk_id", 11};
inline constexpr Field<Text> zk_prijmeni{"zk_prijmeni", 30};
inline constexpr Field<Text> zk_jmeno1{"zk_jmeno1", 30};
inline constexpr Field<Text> zk_titul1{"zk_titul1", 12};
// Further members of the card that a host's cursor may carry under the same names.
inline constexpr Field<Text> zk_jmeno2{"zk_jmeno2", 30};
inline constexpr Field<Text> zk_titul2{"zk_titul2", 12};
inline constexpr Field<Text> zk_oslov{"zk_oslov", 30};  // salutation
inline constexpr Field<Text> zk_rc{"zk_rc", 11};        // birth number
inline constexpr Field<Text> zk_cop{"zk_cop", 10};      // identity card number
inline constexpr Field<Date> zk_datnar{"zk_datnar"};    // date of birth
inline constexpr Tag Z_ID{"Z_ID", z_id};
inline constexpr FieldInfo fields[] = {z_id,      zk_id,    zk_prijmeni, zk_jmeno1, zk_titul1, zk_jmeno2,
                                       zk_titul2, zk_oslov, zk_rc,       zk_cop,    zk_datnar};
inline constexpr Tag tags[] = {Z_ID};
inline constexpr TableDef table{"ckontakty", fields, tags};
}  // namespace ckontakty
namespace cspojeni {
inline constexpr Field<Int> zk_id{"zk_id", 11};  // the contact person
inline constexpr Field<Int> zs_typ{"zs_typ", 11};
inline constexpr Field<Text> zs_spoj{"zs_spoj", 60};
inline constexpr FieldInfo fields[] = {zk_id, zs_typ, zs_spoj};
inline constexpr TableDef table{"cspojeni", fields};
}  // namespace cspojeni

}  // namespace dilna

namespace dilna {

// The order form's history list: a row per earlier order of the vehicle, with the order's
// fields as the host's cursor carries them and three marks.
namespace cHistorie {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Date> adatpr{"adatpr"};
inline constexpr Field<Text> atachom{"atachom", 6};
inline constexpr Field<Decimal> akoncena{"akoncena", 14, 2};
inline constexpr Field<Int> tzk_tzk{"tzk_tzk", 11};
inline constexpr Field<bool> lArchiv{"larchiv"};    // the order lies in the archive
inline constexpr Field<Int> ini_id{"ini_id", 11};   // above 0: an order of another works
inline constexpr Field<Text> provoz{"provoz", 30};  // that works
inline constexpr FieldInfo fields[] = {czak, adatpr, atachom, akoncena, tzk_tzk, lArchiv, ini_id, provoz};
inline constexpr TableDef table{"cHistorie", fields};
}  // namespace cHistorie

}  // namespace dilna
