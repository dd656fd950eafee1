#pragma once
// Workshop job orders: the order record, its variants and extra values, labour positions, order
// texts, and the bill cursors of the recapitulation. Orders and positions have archive twins of
// the same layout, read for archived orders.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// The job-order record.
namespace aozak {
inline constexpr Field<Int> aozak_id{"aozak_id", 11};       // record id
inline constexpr Field<Text> czak{"czak", 8};               // order number: kind, variant, six-digit serial
inline constexpr Field<Text> dzk_id{"dzk_id", 1};           // order kind
inline constexpr Field<Text> tzk_id{"tzk_id", 1};           // variant within the kind
inline constexpr Field<Int> tzk_tzk{"tzk_tzk", 11};         // order type of the variant
inline constexpr Field<Int> z_id{"z_id", 11};               // orderer's customer id
inline constexpr Field<Int> v_id{"v_id", 11};               // vehicle id
inline constexpr Field<Int> f_id{"f_id", 11};               // payer's customer id
inline constexpr Field<Int> k_id{"k_id", 11};               // contact person
inline constexpr Field<Int> kjm_id{"kjm_id", 11};           // contact person in whose name the bill is made
inline constexpr Field<Text> atimpr{"atimpr", 5};           // time of reception, hh:mm
inline constexpr Field<Text> atimdok{"atimdok", 5};         // time of completion
inline constexpr Field<Date> adatpr{"adatpr"};              // date of reception
inline constexpr Field<Date> adatdok{"adatdok"};            // promised completion date
inline constexpr Field<Date> adatpv{"adatpv"};              // date the vehicle was brought in
inline constexpr Field<DateTime> adattimprv{"adattimprv"};  // first date and time
inline constexpr Field<Text> aprecen{"aprecen", 7};         // estimated price
inline constexpr Field<Text> apohon{"apohon", 7};           // fuel state
inline constexpr Field<Text> a_akce{"a_akce", 30};
inline constexpr Field<Text> aprivez{"aprivez", 15};       // person who brought the vehicle
inline constexpr Field<Text> atachom{"atachom", 6};        // odometer reading
inline constexpr Field<Text> aprevz{"aprevz", 20};         // service advisor who took the order
inline constexpr Field<Int> id_pokldok{"id_pokldok", 11};  // id of the cash document
inline constexpr Field<Decimal> djm{"djm", 12, 2};         // small-material surcharge
inline constexpr Field<Int> v_pristav{"v_pristav", 11};    // vehicle brought in
inline constexpr Field<Int> avyvoz{"avyvoz", 11};          // export
inline constexpr Field<Decimal> asleva{"asleva", 6, 2};    // labour discount in percent
inline constexpr Field<Decimal> aslevm{"aslevm", 6, 2};    // material discount in percent
inline constexpr Field<Int> aslevj{"aslevj", 11};          // discount type
inline constexpr Field<Text> a_rabsk{"a_rabsk", 2};        // rebate group
inline constexpr Field<Text> astani{"astani", 10};         // parking place
inline constexpr Field<Date> adatfa{"adatfa"};             // invoice date
inline constexpr Field<Date> adatuk{"adatuk"};             // closing date
inline constexpr Field<DateTime> dtdiluk{"dtdiluk"};
inline constexpr Field<Date> adatspl{"adatspl"};           // due date
inline constexpr Field<Date> adatuzp{"adatuzp"};           // tax date
inline constexpr Field<Text> atypz{"atypz", 1};            // payment form
inline constexpr Field<Text> atypzp{"atypzp", 1};          // preliminary payment form
inline constexpr Field<Int> uct_objekt{"uct_objekt", 11};  // billing document: 1 invoice, 2 cash
inline constexpr Field<Text> adoklad{"adoklad", 15};       // number of the billing document
inline constexpr Field<Int> id_doklad{"id_doklad", 11};    // id of the billing document
inline constexpr Field<Text> adbps{"adbps", 8};            // credit note
inline constexpr Field<Text> czak1{"czak1", 8};            // related orders: derived slots 1 to 6
inline constexpr Field<Text> czak2{"czak2", 8};
inline constexpr Field<Text> czak3{"czak3", 8};
inline constexpr Field<Text> czak4{"czak4", 8};
inline constexpr Field<Text> czak5{"czak5", 8};
inline constexpr Field<Text> czak6{"czak6", 8};
inline constexpr Field<Text> czakk{"czakk", 8};
inline constexpr Field<Text> czakl1{"czakl1", 8};
inline constexpr Field<Text> czakl2{"czakl2", 8};
inline constexpr Field<Text> czakr{"czakr", 8};          // the parent order
inline constexpr Field<Text> atypr{"atypr", 1};          // share slot in the parent order
inline constexpr Field<Text> stredisko{"stredisko", 6};  // cost centre
inline constexpr Field<Int> zak_nora{"zak_nora", 11};
inline constexpr Field<Int> akarta{"akarta", 11};
inline constexpr Field<Int> uzi_id_zal{"uzi_id_zal", 11};         // user who opened the order
inline constexpr Field<Int> uzi_id_uza{"uzi_id_uza", 11};         // user who closed it
inline constexpr Field<Int> avratitdil{"avratitdil", 11};         // return replaced parts to the customer
inline constexpr Field<Text> volne_c10{"volne_c10", 10};          // free text
inline constexpr Field<Decimal> azaloha{"azaloha", 12, 2};        // total of the deposits
inline constexpr Field<Decimal> azakdanzal{"azakdanzal", 12, 2};  // tax base of the tax deposits
inline constexpr Field<Decimal> anedanzal{"anedanzal", 12, 2};    // total of the non-tax deposits
inline constexpr Field<Decimal> asazdph1{"asazdph1", 5, 2};       // VAT rates of the order
inline constexpr Field<Decimal> asazdph2{"asazdph2", 5, 2};
inline constexpr Field<Decimal> asazdph5{"asazdph5", 5, 2};
inline constexpr Field<Int> fu_id{"fu_id", 11};               // bank account printed on the bill
inline constexpr Field<Text> aobjed{"aobjed", 30};            // holder's name
inline constexpr Field<Text> aobjed2{"aobjed2", 30};          // payer's name
inline constexpr Field<Text> aspz{"aspz", 10};                // vehicle plate
inline constexpr Field<Text> akaros{"akaros", 21};            // vehicle identification number
inline constexpr Field<Text> atypv{"atypv", 20};              // vehicle model
inline constexpr Field<Date> adatpro{"adatpro"};              // vehicle production date
inline constexpr Field<Decimal> akoncena{"akoncena", 12, 2};  // final price
inline constexpr Field<Text> objcis{"objcis", 15};            // the customer's order reference
inline constexpr Field<Int> id_fak{"id_fak", 11};             // bit 2: deposits deducted from the final amount
inline constexpr Field<Text> me_kod{"me_kod", 3};             // currency of the bill
inline constexpr Field<Decimal> me_castka{"me_castka", 12, 2};
inline constexpr Field<Decimal> me_kurz{"me_kurz", 10, 4};
inline constexpr Field<Int> me_jedn{"me_jedn", 11};
inline constexpr Field<DateTime> dt_uza{"dt_uza"};     // when the order was closed
inline constexpr Field<Int> adanova{"adanova", 11};    // 0 by the variant, 1 taxable, else not taxable
inline constexpr Field<Text> atypv1{"atypv1", 20};     // vehicle model, second line
inline constexpr Field<Text> adruh{"adruh", 20};       // kind of vehicle
inline constexpr Field<Text> amotor{"amotor", 20};     // engine
inline constexpr Field<Text> auftrag{"auftrag", 20};   // the importer's order reference
inline constexpr Field<Text> abarva{"abarva", 20};     // colour
inline constexpr Field<Int> avlastni{"avlastni", 11};  // the workshop's own vehicle
inline constexpr Field<Text> avar{"avar", 2};          // kind and variant as one code

inline constexpr Field<Int> azaokr{"azaokr", 1};  // rounding mode of the invoiced final price; 0 none

inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr Tag Z_ID{"Z_ID", z_id};
inline constexpr Tag V_ID{"V_ID", v_id};
inline constexpr Tag AKAROS{"AKAROS", akaros};
// The plate as the vehicle history searches it: upper case without blanks and dashes, so that
// "2S1 23-45" is found as "2S12345".
inline constexpr Tag ASPZ_BM{"ASPZ_BM", compact_upper(aspz)};
inline constexpr FieldInfo fields[] = {
    aozak_id,  czak,       dzk_id,     tzk_id,    tzk_tzk,   z_id,       v_id,       f_id,       k_id,       kjm_id,
    atimpr,    atimdok,    adatpr,     adatdok,   adatpv,    adattimprv, aprecen,    apohon,     a_akce,     aprivez,
    atachom,   aprevz,     id_pokldok, djm,       v_pristav, avyvoz,     asleva,     aslevm,     aslevj,     a_rabsk,
    astani,    adatfa,     adatuk,     dtdiluk,   adatspl,   adatuzp,    atypz,      atypzp,     uct_objekt, adoklad,
    id_doklad, adbps,      czak1,      czak2,     czak3,     czak4,      czak5,      czak6,      czakk,      czakl1,
    czakl2,    czakr,      atypr,      stredisko, zak_nora,  akarta,     uzi_id_zal, uzi_id_uza, avratitdil, volne_c10,
    azaloha,   azakdanzal, anedanzal,  asazdph1,  asazdph2,  asazdph5,   fu_id,      aobjed,     aobjed2,    aspz,
    akaros,    atypv,      adatpro,    akoncena,  objcis,    id_fak,     me_kod,     me_castka,  me_kurz,    me_jedn,
    dt_uza,    adanova,    atypv1,     adruh,     amotor,    auftrag,    abarva,     avlastni,   avar,       azaokr};
inline constexpr Tag tags[] = {CZAK, Z_ID, V_ID, AKAROS, ASPZ_BM};
inline constexpr TableDef table{"aozak", fields, tags, "aozak_id", home::job_orders};
}  // namespace aozak

// The archive of orders.
namespace _aozak {
using namespace aozak;
inline constexpr TableDef table{"_aozak", aozak::fields, aozak::tags, "aozak_id", home::job_order_archive};
}  // namespace _aozak

// Order variants, one row per order kind and variant.
namespace vzk {
inline constexpr Field<Text> dzk_id{"dzk_id", 1};
inline constexpr Field<Text> tzk_id{"tzk_id", 1};
inline constexpr Field<Int> czk_id{"czk_id", 11};    // numbering series
inline constexpr Field<Text> odvoz_1{"odvoz_1", 2};  // variants prescribed for related orders
inline constexpr Field<Text> odvoz_2{"odvoz_2", 2};
inline constexpr Field<Text> odvoz_3{"odvoz_3", 2};
inline constexpr Field<Text> odvoz_4{"odvoz_4", 2};
inline constexpr Field<Text> odvoz_5{"odvoz_5", 2};
inline constexpr Field<Text> odvoz_6{"odvoz_6", 2};
inline constexpr Field<Text> odvoz_l{"odvoz_l", 2};
inline constexpr Field<Int> vzk_d_ceny{"vzk_d_ceny", 11};         // price kind
inline constexpr Field<Text> vzk_nazev{"vzk_nazev", 40};          // name
inline constexpr Field<Int> tzk_tzk{"tzk_tzk", 11};               // order type
inline constexpr Field<Int> znacka_id{"znacka_id", 11};           // brand; 999999 all brands
inline constexpr Field<Int> dok_dnu{"dok_dnu", 11};               // days to the promised completion
inline constexpr Field<Int> vzk_sl_typ{"vzk_sl_typ", 11};         // default discount type
inline constexpr Field<Decimal> vzk_pevsaz{"vzk_pevsaz", 12, 2};  // fixed hourly rate
inline constexpr Field<Decimal> vzk_sl_vyk{"vzk_sl_vyk", 6, 2};   // labour discount
inline constexpr Field<Decimal> vzk_sl_mat{"vzk_sl_mat", 6, 2};   // material discount
inline constexpr Field<Int> vzk_dan{"vzk_dan", 11};               // 1: orders are not taxable
inline constexpr Field<Int> nep_nedan{"nep_nedan", 11};           // 1: not taxable when paid by form N
inline constexpr Field<Int> vzk_flags{"vzk_flags", 11};           // bit 6 export 1, bit 7 export 2
inline constexpr Field<Text> vzk_r_zau{"vzk_r_zau", 40};          // report of the bill
inline constexpr Field<Int> z_id{"z_id", 11};                     // the company of the variant; 0 none
inline constexpr Field<Int> skup_defa{"skup_defa", 11};           // 1: a new order joins the group kat_kod
inline constexpr Field<Int> kat_kod{"kat_kod", 10};               // the variant's default order group
inline constexpr Field<Int> zakaz_slev{"zakaz_slev", 11};         // 1: orders of the variant take no discount
// Payment forms the variant offers: 1 cash (H), 2 invoice (F), 3 card (K), 4 cash on delivery (N).
inline constexpr Field<Int> vzk_fu1{"vzk_fu1", 1};
inline constexpr Field<Int> vzk_fu2{"vzk_fu2", 1};
inline constexpr Field<Int> vzk_fu3{"vzk_fu3", 1};
inline constexpr Field<Int> vzk_fu4{"vzk_fu4", 1};
inline constexpr FieldInfo fields[] = {dzk_id,    tzk_id,     czk_id,     odvoz_1,    odvoz_2,    odvoz_3,    odvoz_4,
                                       odvoz_5,   odvoz_6,    odvoz_l,    vzk_d_ceny, vzk_nazev,  tzk_tzk,    znacka_id,
                                       dok_dnu,   vzk_sl_typ, vzk_pevsaz, vzk_sl_vyk, vzk_sl_mat, vzk_dan,    nep_nedan,
                                       vzk_flags, vzk_r_zau,  z_id,       skup_defa,  kat_kod,    zakaz_slev, vzk_fu1,
                                       vzk_fu2,   vzk_fu3,    vzk_fu4};
inline constexpr Tag DZK_TZK{"DZK_TZK", dzk_id, tzk_id};
inline constexpr Tag tags[] = {DZK_TZK};
inline constexpr TableDef table{"vzk", fields, tags, {}, home::workshop_code_lists};
}  // namespace vzk

// The host's cursor of the suite's users, by which a closed order names who closed it.
namespace CUZIV {
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<Text> uzi_jmeno{"uzi_jmeno", 30};
inline constexpr FieldInfo fields[] = {uzi_id, uzi_jmeno};
inline constexpr TableDef table{"CUZIV", fields};
}  // namespace CUZIV

// The discount rows of the customers' material rebate groups: per rebate group, a discount
// for one material group or, with an empty material group, for every material group.
namespace srabaty {
inline constexpr Field<Text> srabatz{"srabatz", 2};        // rebate group code
inline constexpr Field<Text> srabats{"srabats", 10};       // material group code; empty for every group
inline constexpr Field<Decimal> shrabsl{"shrabsl", 6, 2};  // discount in percent
inline constexpr Field<Decimal> shrabrb{"shrabrb", 6, 2};  // a further rebate value, carried along
inline constexpr Tag SRABATZ{"SRABATZ", srabatz};
inline constexpr FieldInfo fields[] = {srabatz, srabats, shrabsl, shrabrb};
inline constexpr Tag tags[] = {SRABATZ};
inline constexpr TableDef table{"srabaty", fields, tags, {}, home::workshop_code_lists};
}  // namespace srabaty

// Default payers of a variant.
namespace vzkz {
inline constexpr Field<Text> dzk_id{"dzk_id", 1};
inline constexpr Field<Text> tzk_id{"tzk_id", 1};
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Tag DZK_TZK{"DZK_TZK", dzk_id, tzk_id};
inline constexpr FieldInfo fields[] = {dzk_id, tzk_id, z_id};
inline constexpr Tag tags[] = {DZK_TZK};
inline constexpr TableDef table{"vzkz", fields, tags, {}, home::workshop_code_lists};
}  // namespace vzkz

// Relations of an order; relation type 1 is the order's leasing company.
namespace zak_relat {
inline constexpr Field<Int> z_id{"z_id", 11};  // the order's aozak_id
inline constexpr Field<Int> r_typ{"r_typ", 11};
inline constexpr Field<Int> r_id{"r_id", 11};  // the related customer
inline constexpr Tag Z_ID_R_TYP{"Z_ID_R_TYP", z_id, r_typ};
inline constexpr FieldInfo fields[] = {z_id, r_typ, r_id};
inline constexpr Tag tags[] = {Z_ID_R_TYP};
inline constexpr TableDef table{"zak_relat", fields, tags, {}, home::job_orders};
}  // namespace zak_relat

// The customer register: one row per customer with its search name.
namespace zakaz_ev {
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> z_ico{"z_ico", 10};
inline constexpr Field<Text> z_hledat{"z_hledat", 60};
inline constexpr Tag Z_ID{"Z_ID", z_id};
inline constexpr Tag ICO{"ICO", z_ico};
inline constexpr FieldInfo fields[] = {z_id, z_ico, z_hledat};
inline constexpr Tag tags[] = {Z_ID, ICO};
inline constexpr TableDef table{"zakaz_ev", fields, tags, {}, home::customers};
}  // namespace zakaz_ev

// Extra values of an order by kind; the value is a number written as text.
namespace zak_values {
inline constexpr Field<Int> rec_id{"rec_id", 11};  // the order's aozak_id
inline constexpr Field<Int> zv_typ{"zv_typ", 11};  // kind of value
inline constexpr Field<Text> zv_value{"zv_value", 40};
inline constexpr Tag RECTYPVAL{"RECTYPVAL", rec_id, zv_typ};
inline constexpr FieldInfo fields[] = {rec_id, zv_typ, zv_value};
inline constexpr Tag tags[] = {RECTYPVAL};
inline constexpr TableDef table{"zak_values", fields, tags, {}, home::job_orders};
}  // namespace zak_values

// Labour positions: the owning order's own values end in "c", a derived order's in its slot digit.
namespace aopozice {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> id{"id", 11};       // position id
inline constexpr Field<Int> id1{"id1", 11};     // link id: counted and posted, never on the bill
inline constexpr Field<Text> bpol{"bpol", 10};  // position code
inline constexpr Field<Int> bkods{"bkods", 2};  // work kind
inline constexpr Field<bool> bdef{"bdef"};
inline constexpr Field<Int> flags{"flags", 11};
inline constexpr Field<Decimal> bvyx{"bvyx", 10, 3};     // reported quantity
inline constexpr Field<Decimal> bnh{"bnh", 8, 3};        // norm hours per unit
inline constexpr Field<Text> bmj{"bmj", 3};              // unit of measure
inline constexpr Field<Decimal> bskut{"bskut", 8, 2};    // actual time
inline constexpr Field<Decimal> bskut1{"bskut1", 8, 2};  // actual time of mechanics 1 to 3
inline constexpr Field<Decimal> bskut2{"bskut2", 8, 2};
inline constexpr Field<Decimal> bskut3{"bskut3", 8, 2};
inline constexpr Field<Int> bcmech1{"bcmech1", 11};  // mechanics' numbers
inline constexpr Field<Int> bcmech2{"bcmech2", 11};
inline constexpr Field<Int> bcmech3{"bcmech3", 11};
inline constexpr Field<Decimal> bskutm{"bskutm", 8, 2};  // the mechanic's time performance
inline constexpr Field<Date> bdatum1{"bdatum1"};         // work dates of mechanics 1 to 3
inline constexpr Field<Date> bdatum2{"bdatum2"};
inline constexpr Field<Date> bdatum3{"bdatum3"};
// Per slot: hourly rate, price before and after discount, discount %, share.
#define DILNA_SLOT_FIELDS(s)                                  \
  inline constexpr Field<Decimal> bhod##s{"bhod" #s, 14, 4};  \
  inline constexpr Field<Decimal> bscn##s{"bscn" #s, 14, 4};  \
  inline constexpr Field<Decimal> bkcn##s{"bkcn" #s, 14, 4};  \
  inline constexpr Field<Decimal> bslev##s{"bslev" #s, 6, 2}; \
  inline constexpr Field<Decimal> kulc##s{"kulc" #s, 5, 3};
DILNA_SLOT_FIELDS(c)
DILNA_SLOT_FIELDS(1)
DILNA_SLOT_FIELDS(2)
DILNA_SLOT_FIELDS(3)
DILNA_SLOT_FIELDS(4)
DILNA_SLOT_FIELDS(5)
DILNA_SLOT_FIELDS(6)
#undef DILNA_SLOT_FIELDS
inline constexpr Field<Decimal> bmcn{"bmcn", 14, 4};  // purchase price (subcontracts)
inline constexpr Field<Text> btext1{"btext1", 60};
inline constexpr Field<Text> btext2{"btext2", 60};
inline constexpr Field<Text> btext3{"btext3", 60};  // of a subcontract: supplier's invoice
inline constexpr Field<Int> typdph{"typdph", 11};   // VAT type 1 to 5
inline constexpr Field<Decimal> bdph{"bdph", 5, 2};
inline constexpr Field<Int> skupina{"skupina", 11};    // operation group
inline constexpr Field<Text> paket{"paket", 15};       // package code
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};  // job of the position

inline constexpr Field<Decimal> bhodm{"bhodm", 14, 4};  // the position's second hourly rate
// The fields of each slot: the owning order's own (0) and those of derived-order slots 1 to 6.
struct SlotFields {
  const Field<Decimal>* share;
  const Field<Decimal>* rate;
  const Field<Decimal>* base_price;
  const Field<Decimal>* final_price;
  const Field<Decimal>* discount;
};
inline constexpr SlotFields slots[] = {
    {&kulcc, &bhodc, &bscnc, &bkcnc, &bslevc}, {&kulc1, &bhod1, &bscn1, &bkcn1, &bslev1},
    {&kulc2, &bhod2, &bscn2, &bkcn2, &bslev2}, {&kulc3, &bhod3, &bscn3, &bkcn3, &bslev3},
    {&kulc4, &bhod4, &bscn4, &bkcn4, &bslev4}, {&kulc5, &bhod5, &bscn5, &bkcn5, &bslev5},
    {&kulc6, &bhod6, &bscn6, &bkcn6, &bslev6}};
// Key: the order number followed by the kind code as a right-aligned number.
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr Tag CZAKBKODS{"CZAKBKODS", czak, as_text(bkods)};
inline constexpr FieldInfo fields[] = {
    czak,   id,     id1,    bpol,    bkods,   bdef,    flags,  bvyx,    bnh,     bmj,      bskut,
    bskut1, bskut2, bskut3, bcmech1, bcmech2, bcmech3, bskutm, bdatum1, bdatum2, bdatum3,  bhodc,
    bscnc,  bkcnc,  bslevc, kulcc,   bhod1,   bscn1,   bkcn1,  bslev1,  kulc1,   bhod2,    bscn2,
    bkcn2,  bslev2, kulc2,  bhod3,   bscn3,   bkcn3,   bslev3, kulc3,   bhod4,   bscn4,    bkcn4,
    bslev4, kulc4,  bhod5,  bscn5,   bkcn5,   bslev5,  kulc5,  bhod6,   bscn6,   bkcn6,    bslev6,
    kulc6,  bmcn,   btext1, btext2,  btext3,  typdph,  bdph,   skupina, paket,   ajobs_id, bhodm};
inline constexpr Tag tags[] = {CZAK, CZAKBKODS};
inline constexpr TableDef table{"aopozice", fields, tags, "id", home::job_orders};
}  // namespace aopozice

namespace _aopozic {
using namespace aopozice;
inline constexpr TableDef table{"_aopozic", aopozice::fields, aopozice::tags, "id", home::job_order_archive};
}  // namespace _aopozic

// The positions one bill run takes.
namespace c_aopozice {
using namespace aopozice;
inline constexpr TableDef table{"c_aopozice", aopozice::fields};
}  // namespace c_aopozice

// Work kinds of bkods.
namespace work_kind {
inline constexpr Int own_subcontract = 95;
inline constexpr Int outside_subcontract = 96;
inline constexpr Int small_material_surcharge = 97;
inline constexpr Int flat_price = 98;
inline constexpr Int time_at_rate = 99;
inline constexpr bool subcontract(Int kind) { return kind == own_subcontract || kind == outside_subcontract; }
}  // namespace work_kind

// Texts of an order.
namespace aotext {
inline constexpr Field<Int> p_id{"p_id", 11};  // row id
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> typ_textu{"typ_textu", 11};  // kind of text; 1 repair description
inline constexpr Field<Text> t_poloz{"t_poloz"};         // the text
inline constexpr Field<Int> id{"id", 11};                // the bill's id of the line; 0 until a bill gives one
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};    // job of the order
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {p_id, czak, typ_textu, t_poloz, id, ajobs_id};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"aotext", fields, tags, "p_id", home::job_orders};
}  // namespace aotext

namespace _aotext {
using namespace aotext;
inline constexpr TableDef table{"_aotext", aotext::fields, aotext::tags, "p_id", home::job_order_archive};
}  // namespace _aotext

// The brand-005 texts of an order: eight free text fields, the first row of the order counts.
namespace ZakText005 {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> obj1{"obj1"}, obj2{"obj2"}, obj3{"obj3"}, obj4{"obj4"}, obj5{"obj5"}, obj6{"obj6"},
    obj7{"obj7"}, obj8{"obj8"};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr Field<Text> texts[] = {obj1, obj2, obj3, obj4, obj5, obj6, obj7, obj8};
inline constexpr FieldInfo fields[] = {czak, obj1, obj2, obj3, obj4, obj5, obj6, obj7, obj8};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"ZakText005", fields, tags};
}  // namespace ZakText005

// VAT rates of the loaded order by VAT type, shared by the data session. The cursor keeps its
// upper-case name here, because the VAT calculator is the class cdph.
namespace CDPH {
inline constexpr Field<Int> cid{"cid", 4};               // VAT type 1 to 5
inline constexpr Field<Decimal> csazba{"csazba", 5, 2};  // rate in percent
inline constexpr FieldInfo fields[] = {cid, csazba};
inline constexpr TableDef table{"CDPH", fields};
}  // namespace CDPH

// The host's cursor of payment forms, standing on the order form's chosen one.
namespace C_UHRADA {
inline constexpr Field<Text> c_id{"c_id", 5};  // the payment form's code ("N": not to the account)
inline constexpr FieldInfo fields[] = {c_id};
inline constexpr TableDef table{"C_UHRADA", fields};
}  // namespace C_UHRADA

// Lines of the popup list of the order form; `c_historie` has the same layout.
namespace c_polozky {
inline constexpr Field<Text> c_prompt{"c_prompt", 120};  // the displayed line
inline constexpr Field<Text> c_name{"c_name", 20};       // font name
inline constexpr Field<Int> c_size{"c_size", 11};
inline constexpr Field<bool> c_bold{"c_bold"};
inline constexpr Field<Int> c_bcolor{"c_bcolor", 11};  // background colour
inline constexpr Field<Int> c_fcolor{"c_fcolor", 11};  // foreground colour
inline constexpr Field<bool> c_italic{"c_italic"};
inline constexpr Field<Int> c_id{"c_id", 12};        // id of the record behind the line
inline constexpr Field<Text> c_typ{"c_typ", 1};      // section letter
inline constexpr Field<Int> c_sklad{"c_sklad", 11};  // warehouse id, -1 elsewhere
inline constexpr Field<bool> c_neprist{"c_neprist"};
inline constexpr Field<Int> c_radek{"c_radek", 11};   // row style 1 to 11
inline constexpr Field<Text> c_ident{"c_ident", 10};  // marks of item lines
inline constexpr Field<Text> c_order{"c_order", 1};   // sort key of the section
inline constexpr FieldInfo fields[] = {c_prompt, c_name, c_size,  c_bold,    c_bcolor, c_fcolor, c_italic,
                                       c_id,     c_typ,  c_sklad, c_neprist, c_radek,  c_ident,  c_order};
inline constexpr TableDef table{"c_polozky", fields};
}  // namespace c_polozky

namespace c_historie {
using namespace c_polozky;
inline constexpr TableDef table{"c_historie", c_polozky::fields};
}  // namespace c_historie

// The host's copy of the popup's order-text lines, without their leading blanks.
namespace c_textzak {
using namespace c_polozky;
inline constexpr TableDef table{"c_textzak", c_polozky::fields};
}  // namespace c_textzak

// The final bill, one row per line; six work tables share its layout.
namespace rekapitu {
inline constexpr Field<Int> konecs{"konecs", 1};
inline constexpr Field<Int> nadpis{"nadpis", 2};    // row kind within the section; 0 data line
inline constexpr Field<Text> naddph{"naddph", 3};   // caption of the VAT column
inline constexpr Field<Text> nadsaz{"nadsaz", 11};  // caption of the rate column
inline constexpr Field<Text> nadpoc{"nadpoc", 12};  // caption of the quantity column
inline constexpr Field<Text> nadcas{"nadcas", 7};   // caption of the time or amount column
inline constexpr Field<Int> kod{"kod", 2};          // section code
inline constexpr Field<Text> ctext{"ctext", 93};
inline constexpr Field<Text> bpol{"bpol", 10};
inline constexpr Field<Text> bpoz{"bpoz", 6};             // pricing mark
inline constexpr Field<Text> btext{"btext", 48};          // quantity text of a labour line
inline constexpr Field<Decimal> bsazba{"bsazba", 14, 4};  // hourly rate or unit price
inline constexpr Field<Decimal> bskut{"bskut", 8, 2};
inline constexpr Field<Text> sjkpov{"sjkpov", 20};        // part number
inline constexpr Field<Decimal> spocet{"spocet", 10, 3};  // quantity
inline constexpr Field<Text> stext1{"stext1", 50};
inline constexpr Field<Text> stext2{"stext2", 50};
inline constexpr Field<Text> stext3{"stext3", 50};
inline constexpr Field<Text> cdat{"cdat", 10};  // date as text
inline constexpr Field<Text> cmech{"cmech", 10};
inline constexpr Field<Text> cmj{"cmj", 3};  // unit
inline constexpr Field<Text> cvyd{"cvyd", 6};
inline constexpr Field<Decimal> cdph{"cdph", 5, 2};      // VAT rate
inline constexpr Field<Decimal> ccena{"ccena", 12, 2};   // amount without VAT
inline constexpr Field<Decimal> bsleva{"bsleva", 6, 2};  // discount in percent
inline constexpr Field<Int> sklad_id{"sklad_id", 11};
inline constexpr Field<Int> bcmech1{"bcmech1", 11};
inline constexpr Field<Int> bcmech2{"bcmech2", 11};
inline constexpr Field<Int> bcmech3{"bcmech3", 11};
inline constexpr Field<Decimal> bskut1{"bskut1", 8, 2};
inline constexpr Field<Decimal> bskut2{"bskut2", 8, 2};
inline constexpr Field<Decimal> bskut3{"bskut3", 8, 2};
inline constexpr Field<Decimal> scena{"scena", 14, 4};    // purchase price per unit
inline constexpr Field<Decimal> kulc{"kulc", 5, 3};       // share of this order in the line
inline constexpr Field<Int> id{"id", 11};                 // source record; -1 on generated lines
inline constexpr Field<Text> dodavatel{"dodavatel", 10};  // supplier
inline constexpr Field<Int> skupina{"skupina", 11};
inline constexpr Field<Text> srabsk{"srabsk", 2};  // rebate group of the part
inline constexpr Field<Decimal> bskutskut{"bskutskut", 8, 2};
inline constexpr Field<Int> vyr_id{"vyr_id", 11};  // manufacturer
inline constexpr Field<Int> c_radku{"c_radku", 11};
inline constexpr Field<Int> bkods{"bkods", 2};  // labour position kind
inline constexpr Field<Text> paket{"paket", 15};
inline constexpr Field<Decimal> cenavcdph{"cenavcdph", 14, 4};  // amount including VAT
inline constexpr Field<Text> btext1{"btext1", 60};
inline constexpr Field<Text> btext2{"btext2", 60};
inline constexpr Field<Text> btext3{"btext3", 60};
inline constexpr Field<Decimal> bmcn{"bmcn", 14, 4};          // purchase price of a position times the share
inline constexpr Field<Int> typdph{"typdph", 1};              // VAT type of the line
inline constexpr Field<Decimal> bskutsum{"bskutsum", 10, 2};  // total reported time of the position
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};         // job of the line, 0 none
inline constexpr Field<Decimal> sbcena{"sbcena", 14, 4};      // the movement's sbcena, copied
inline constexpr Field<Text> pneu_char{"pneu_char", 100};     // tyre label text
inline constexpr Field<Int> por{"por", 11};                   // sort and drop mark of the bill by job
inline constexpr Field<Int> pres_joby{"pres_joby", 11};       // 1 on rows of the bill by job
inline constexpr Field<Decimal> cenadph_cm{"cenadph_cm", 14, 4};
inline constexpr Field<Decimal> scena_mnoz{"scena_mnoz", 14, 4};  // purchase price times quantity
inline constexpr FieldInfo fields[] = {
    konecs,   nadpis, naddph,    nadsaz,    nadpoc,    nadcas,     kod,       ctext,   bpol,      bpoz,
    btext,    bsazba, bskut,     sjkpov,    spocet,    stext1,     stext2,    stext3,  cdat,      cmech,
    cmj,      cvyd,   cdph,      ccena,     bsleva,    sklad_id,   bcmech1,   bcmech2, bcmech3,   bskut1,
    bskut2,   bskut3, scena,     kulc,      id,        dodavatel,  skupina,   srabsk,  bskutskut, vyr_id,
    c_radku,  bkods,  paket,     cenavcdph, btext1,    btext2,     btext3,    bmcn,    typdph,    bskutsum,
    ajobs_id, sbcena, pneu_char, por,       pres_joby, cenadph_cm, scena_mnoz};
inline constexpr TableDef table{"REKAPITU", fields};
}  // namespace rekapitu

// Work tables of a bill run with the bill's layout.
namespace rekapisk {
using namespace rekapitu;
inline constexpr Tag SJKPOV{"sjkpov", sjkpov};
inline constexpr Tag tags[] = {SJKPOV};
inline constexpr TableDef table{"REKAPISK", rekapitu::fields, tags};
}  // namespace rekapisk
namespace rekapiza {
inline constexpr TableDef table{"REKAPIZA", rekapitu::fields};
}
namespace rekapire {
inline constexpr TableDef table{"REKAPIRE", rekapitu::fields};
}
namespace rekapipo {
inline constexpr TableDef table{"REKAPIPO", rekapitu::fields};
}
namespace rekapipa {
inline constexpr TableDef table{"REKAPIPA", rekapitu::fields};
}
namespace rekapismlc {
inline constexpr TableDef table{"REKAPISMLC", rekapitu::fields};
}
// The grouped material lines are kept in memory; a work table of that name left open by the
// host is closed before a run.
namespace rekapisi {
inline constexpr TableDef table{"REKAPISI", rekapitu::fields};
}

}  // namespace dilna
