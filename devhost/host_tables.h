#pragma once
// Layouts of the stand-in host's own tables: number series, language texts, customers and
// the company with its branches. The module's tables are described in schema/.
#include "tables/field.h"

namespace dilna::devhost {

// Number series.
namespace doklrady {
inline constexpr Field<Int> id_rady{"id_rady", 11};
inline constexpr Field<Text> kod{"kod", 10};
inline constexpr Field<Text> nazev{"nazev", 50};
inline constexpr Field<Text> predpona{"predpona", 10};  // prefix of every number
inline constexpr Field<Int> delka{"delka", 2};          // digits of the running number
inline constexpr Field<bool> rocni{"rocni"};  // numbered anew each year, the year's two digits after the prefix
inline constexpr Tag ID_RADY{"ID_RADY", id_rady};
inline constexpr FieldInfo fields[] = {id_rady, kod, nazev, predpona, delka, rocni};
inline constexpr Tag tags[] = {ID_RADY};
inline constexpr TableDef table{"doklrady", fields, tags, {}, {TableRoot::system_root}};
}  // namespace doklrady

// The last confirmed running number of each series and year (year 0 for a series that
// runs on across years).
namespace doklcit {
inline constexpr Field<Int> id_rady{"id_rady", 11};
inline constexpr Field<Int> rok{"rok", 4};
inline constexpr Field<Int> posledni{"posledni", 11};
inline constexpr Tag RADA_ROK{"RADA_ROK", id_rady, rok};
inline constexpr FieldInfo fields[] = {id_rady, rok, posledni};
inline constexpr Tag tags[] = {RADA_ROK};
inline constexpr TableDef table{"doklcit", fields, tags, {}, {TableRoot::system_root}};
}  // namespace doklcit

// Language texts. The store drops the blanks that end a text, and a text that a number or a
// name follows ends with its blank, so the row keeps how many there were; an installation made
// before lacks the field.
namespace texty {
inline constexpr Field<Text> klic{"klic", 20};
inline constexpr Field<Text> text{"text"};
inline constexpr Field<Int> mezery{"mezery", 3};  // blanks that end the text
inline constexpr Tag KLIC{"KLIC", klic};
inline constexpr FieldInfo fields[] = {klic, text, mezery};
inline constexpr Tag tags[] = {KLIC};
inline constexpr TableDef table{"texty", fields, tags, {}, {TableRoot::system_root}};
}  // namespace texty

// Customers.
namespace zakaznik {
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> z_ico{"z_ico", 12};
inline constexpr Field<Text> z_dic{"z_dic", 14};
inline constexpr Field<Text> z_fic{"z_fic", 14};
inline constexpr Field<Int> z_pf{"z_pf", 3};  // legal form: 10 a natural person
inline constexpr Field<Int> z_hucid{"z_hucid", 11};
inline constexpr Field<Int> z_hkoid{"z_hkoid", 11};
inline constexpr Tag Z_ID{"Z_ID", z_id};
inline constexpr FieldInfo fields[] = {z_id, z_ico, z_dic, z_fic, z_pf, z_hucid, z_hkoid};
inline constexpr Tag tags[] = {Z_ID};
inline constexpr TableDef table{"zakaznik", fields, tags, {}, {TableRoot::system_root}};
}  // namespace zakaznik

// Addresses of customers and of the company's main seat and branches (owner kind "Z" or "F").
namespace adresy {
inline constexpr Field<Text> vlastnik{"vlastnik", 1};
inline constexpr Field<Int> id_vlast{"id_vlast", 11};
inline constexpr Field<Int> typ{"typ", 1};       // 1 main, 2 registration, 3 postal
inline constexpr Field<Int> za_id{"za_id", 11};  // the address record's own id
inline constexpr Field<Text> za_firma1{"za_firma1", 60};
inline constexpr Field<Text> za_firma2{"za_firma2", 60};
inline constexpr Field<Text> za_ulice1{"za_ulice1", 50};
inline constexpr Field<Text> za_ulice2{"za_ulice2", 50};
inline constexpr Field<Text> za_psc{"za_psc", 10};
inline constexpr Field<Text> za_misto{"za_misto", 40};
inline constexpr Field<Text> za_stat{"za_stat", 3};
inline constexpr Tag VLASTNIK{"VLASTNIK", vlastnik, id_vlast, typ};
inline constexpr FieldInfo fields[] = {vlastnik,  id_vlast,  typ,    za_id,    za_firma1, za_firma2,
                                       za_ulice1, za_ulice2, za_psc, za_misto, za_stat};
inline constexpr Tag tags[] = {VLASTNIK};
inline constexpr TableDef table{"adresy", fields, tags, {}, {TableRoot::system_root}};
}  // namespace adresy

// Contact persons of customers.
namespace osoby {
inline constexpr Field<Int> zk_id{"zk_id", 11};
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> zk_titul1{"zk_titul1", 15};
inline constexpr Field<Text> zk_jmeno1{"zk_jmeno1", 30};
inline constexpr Field<Text> zk_jmeno2{"zk_jmeno2", 30};
inline constexpr Field<Text> zk_prijmeni{"zk_prijmeni", 40};
inline constexpr Field<Text> zk_titul2{"zk_titul2", 15};
inline constexpr Field<Text> zk_oslov{"zk_oslov", 40};
inline constexpr Tag Z_ID{"Z_ID", z_id};
inline constexpr FieldInfo fields[] = {zk_id, z_id, zk_titul1, zk_jmeno1, zk_jmeno2, zk_prijmeni, zk_titul2, zk_oslov};
inline constexpr Tag tags[] = {Z_ID};
inline constexpr TableDef table{"osoby", fields, tags, {}, {TableRoot::system_root}};
}  // namespace osoby

// Bank accounts of customers and of the company (owner kind "Z" or "F"), in card order.
namespace ucty {
inline constexpr Field<Text> vlastnik{"vlastnik", 1};
inline constexpr Field<Int> id_vlast{"id_vlast", 11};
inline constexpr Field<Int> id_uctu{"id_uctu", 11};
inline constexpr Field<Int> akz{"akz", 1};
inline constexpr Field<Text> predc{"predc", 6};
inline constexpr Field<Text> cislo{"cislo", 10};
inline constexpr Field<Text> bkod{"bkod", 4};
inline constexpr Field<Text> bnazev{"bnazev", 50};
inline constexpr Field<Text> nazev{"nazev", 50};
inline constexpr Field<Text> swift{"swift", 11};
inline constexpr Field<Text> iban{"iban", 34};
inline constexpr Tag VLASTNIK{"VLASTNIK", vlastnik, id_vlast, id_uctu};
inline constexpr FieldInfo fields[] = {vlastnik, id_vlast, id_uctu, akz,   predc, cislo,
                                       bkod,     bnazev,   nazev,   swift, iban};
inline constexpr Tag tags[] = {VLASTNIK};
inline constexpr TableDef table{"ucty", fields, tags, {}, {TableRoot::system_root}};
}  // namespace ucty

// Telephone and e-mail connections (owner kind "Z" or "F"; kind 10 telephone, 30 mobile,
// 40 e-mail), in card order.
namespace spoje {
inline constexpr Field<Text> vlastnik{"vlastnik", 1};
inline constexpr Field<Int> id_vlast{"id_vlast", 11};
inline constexpr Field<Int> poradi{"poradi", 3};
inline constexpr Field<Int> druh{"druh", 3};
inline constexpr Field<Text> zs_spoj{"zs_spoj", 60};
inline constexpr Tag VLASTNIK{"VLASTNIK", vlastnik, id_vlast, poradi};
inline constexpr FieldInfo fields[] = {vlastnik, id_vlast, poradi, druh, zs_spoj};
inline constexpr Tag tags[] = {VLASTNIK};
inline constexpr TableDef table{"spoje", fields, tags, {}, {TableRoot::system_root}};
}  // namespace spoje

// The company (f_nadr 0) and its branches (f_nadr the company's f_id).
namespace firmy {
inline constexpr Field<Int> f_id{"f_id", 11};
inline constexpr Field<Int> f_nadr{"f_nadr", 11};
inline constexpr Field<Text> f_nazev{"f_nazev", 60};
inline constexpr Field<Text> f_ico{"f_ico", 12};
inline constexpr Field<Text> f_dic{"f_dic", 14};
inline constexpr Tag F_ID{"F_ID", f_id};
inline constexpr FieldInfo fields[] = {f_id, f_nadr, f_nazev, f_ico, f_dic};
inline constexpr Tag tags[] = {F_ID};
inline constexpr TableDef table{"firmy", fields, tags, {}, {TableRoot::system_root}};
}  // namespace firmy

// Owner kinds of addresses, accounts and connections.
inline constexpr const char* owner_customer = "Z";
inline constexpr const char* owner_company = "F";

}  // namespace dilna::devhost
