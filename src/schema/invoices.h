#pragma once
// Issued invoices and internal documents: headers, rows, their work cursors, card payments,
// order records and the e-invoice identifiers. Money fields hold home-currency amounts; the
// fields ending in `cm` or `_kc_z` hold the document's foreign-currency amount.
#include <algorithm>
#include <array>

#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Document header (subsystem "VYF"); the cursor `cfi_hlav` of an internal document shares the
// first 118 fields.
namespace fi_hlav {
inline constexpr Field<Int> id_fak{"id_fak", 11};           // document id, assigned on append
inline constexpr Field<Date> dat_ucto{"dat_ucto"};          // accounting date
inline constexpr Field<Date> dat_dane{"dat_dane"};          // tax date, written equal to dat_ucto
inline constexpr Field<Text> subsystem{"subsystem", 3};     // ledger subsystem
inline constexpr Field<Text> cis_fak{"cis_fak", 20};        // document number ("New..." until numbered)
inline constexpr Field<Text> evc_fak{"evc_fak", 30};        // registration number of the document
inline constexpr Field<Text> druh_fak{"druh_fak", 10};      // receivable kind (code list 201)
inline constexpr Field<Text> typ_fak{"typ_fak", 1};         // document type: F, Z, P, R, I
inline constexpr Field<Int> id_organ{"id_organ", 11};       // customer id
inline constexpr Field<Text> ico_organ{"ico_organ", 20};    // customer's registration number
inline constexpr Field<Text> dic_organ{"dic_organ", 20};    // customer's VAT number
inline constexpr Field<Text> naz_organ1{"naz_organ1", 40};  // customer's name lines
inline constexpr Field<Text> naz_organ2{"naz_organ2", 40};
inline constexpr Field<Text> ulice1{"ulice1", 40};  // street lines
inline constexpr Field<Text> ulice2{"ulice2", 40};
inline constexpr Field<Text> psc{"psc", 10};                // postcode
inline constexpr Field<Text> misto{"misto", 40};            // town
inline constexpr Field<Text> stat{"stat", 10};              // country
inline constexpr Field<Int> id_organk{"id_organk", 11};     // final recipient's customer id
inline constexpr Field<Text> ico_organk{"ico_organk", 20};  // final recipient's registration number
inline constexpr Field<Text> dic_organk{"dic_organk", 20};  // final recipient's VAT number
inline constexpr Field<Text> k_organ1{"k_organ1", 40};      // final recipient's address
inline constexpr Field<Text> k_organ2{"k_organ2", 40};
inline constexpr Field<Text> k_ulice1{"k_ulice1", 40};
inline constexpr Field<Text> k_ulice2{"k_ulice2", 40};
inline constexpr Field<Text> k_psc{"k_psc", 10};
inline constexpr Field<Text> k_misto{"k_misto", 40};
inline constexpr Field<Text> k_stat{"k_stat", 10};
inline constexpr Field<Text> r_organ1{"r_organ1", 40};  // customer's registration address
inline constexpr Field<Text> r_organ2{"r_organ2", 40};
inline constexpr Field<Text> r_ulice1{"r_ulice1", 40};
inline constexpr Field<Text> r_ulice2{"r_ulice2", 40};
inline constexpr Field<Text> r_psc{"r_psc", 10};
inline constexpr Field<Text> r_misto{"r_misto", 40};
inline constexpr Field<Text> r_stat{"r_stat", 10};
inline constexpr Field<Text> p_organ1{"p_organ1", 40};  // customer's postal address
inline constexpr Field<Text> p_organ2{"p_organ2", 40};
inline constexpr Field<Text> p_ulice1{"p_ulice1", 40};
inline constexpr Field<Text> p_ulice2{"p_ulice2", 40};
inline constexpr Field<Text> p_psc{"p_psc", 10};
inline constexpr Field<Text> p_misto{"p_misto", 40};
inline constexpr Field<Text> p_stat{"p_stat", 10};
inline constexpr Field<Int> fyz_osoba{"fyz_osoba", 11};    // legal-form code (10 natural person)
inline constexpr Field<Int> id_konecny{"id_konecny", 11};  // not set by this library
inline constexpr Field<Int> id_registr{"id_registr", 11};
inline constexpr Field<Int> id_postovn{"id_postovn", 11};
inline constexpr Field<Text> objednavka{"objednavka", 15};  // customer's order reference
inline constexpr Field<Text> varib_sym{"varib_sym", 15};    // variable symbol
inline constexpr Field<Text> konst_sym{"konst_sym", 15};    // constant symbol
inline constexpr Field<Text> cis_u_plat{"cis_u_plat", 20};  // bank account for the payment
inline constexpr Field<Text> smer_k_ban{"smer_k_ban", 4};   // bank code
inline constexpr Field<Text> banka{"banka", 20};            // bank name
inline constexpr Field<Text> zp_platby{"zp_platby", 1};     // payment form (code list 203)
inline constexpr Field<Text> zp_doprav{"zp_doprav", 20};    // delivery method
inline constexpr Field<Text> dan_udaj{"dan_udaj", 1};       // D tax document, N non-tax, I
inline constexpr Field<Text> mena{"mena", 5};               // currency, empty for the home currency
inline constexpr Field<Decimal> kurz{"kurz", 10, 4};        // exchange rate
inline constexpr Field<Decimal> kurz_vyst{"kurz_vyst", 10, 4};
inline constexpr Field<Int> jednotka{"jednotka", 4};  // currency units the rate refers to
inline constexpr Field<Int> druh_za_fa{"druh_za_fa", 11};
inline constexpr Field<Decimal> cast_cel{"cast_cel", 12, 2};    // total without VAT
inline constexpr Field<Decimal> cast_dane{"cast_dane", 12, 2};  // total VAT
inline constexpr Field<Decimal> cast_sum{"cast_sum", 12, 2};    // gross total
inline constexpr Field<Decimal> cast_kc_z{"cast_kc_z", 12, 2};  // gross total in the currency
inline constexpr Field<Decimal> dph_proc{"dph_proc", 12, 2};    // VAT rate in percent
inline constexpr Field<Int> dph_vyp{"dph_vyp", 11};             // VAT calculation mode
inline constexpr Field<Int> dph_dovoz{"dph_dovoz", 11};
inline constexpr Field<Int> zaok{"zaok", 11};                     // rounding mode
inline constexpr Field<Text> ucet{"ucet", 9};                     // receivable account
inline constexpr Field<Text> zavod{"zavod", 1};                   // plant (code list 1)
inline constexpr Field<Text> stredisko{"stredisko", 7};           // cost centre (code list 2)
inline constexpr Field<Date> dat_pr_od{"dat_pr_od"};              // issue date
inline constexpr Field<Date> dat_zd_pl{"dat_zd_pl"};              // date of the taxable supply
inline constexpr Field<Date> dat_splat{"dat_splat"};              // due date
inline constexpr Field<Text> sparovano{"sparovano", 1};           // paid state: N, C, U, S
inline constexpr Field<Decimal> proc_penal{"proc_penal", 12, 3};  // penalty rate
inline constexpr Field<Int> poc_priloh{"poc_priloh", 11};         // number of attachments
inline constexpr Field<Int> dod_list{"dod_list", 11};             // delivery-note number
inline constexpr Field<Text> poznamka{"poznamka", 80};            // note
inline constexpr Field<Date> penale_dat{"penale_dat"};
inline constexpr Field<Int> upominka{"upominka", 11};  // reminder count
inline constexpr Field<Text> vin_kod{"vin_kod", 20};   // vehicle identification number
inline constexpr Field<Text> spz_kod{"spz_kod", 10};   // registration plate
inline constexpr Field<Text> zakazka{"zakazka", 20};   // job-order number
inline constexpr Field<Text> ucet_pred{"ucet_pred", 6};
inline constexpr Field<Decimal> dph_zak_z{"dph_zak_z", 12, 2};  // base at the basic rate
inline constexpr Field<Decimal> dph_sni_z{"dph_sni_z", 12, 2};  // base at the reduced rate
inline constexpr Field<Decimal> dph_bez_z{"dph_bez_z", 12, 2};  // exempt base
inline constexpr Field<Decimal> dph_zak_d{"dph_zak_d", 12, 2};  // VAT at the basic rate
inline constexpr Field<Decimal> dph_sni_d{"dph_sni_d", 12, 2};  // VAT at the reduced rate
inline constexpr Field<Decimal> dph_zvl_z{"dph_zvl_z", 12, 2};  // base at the second reduced rate
inline constexpr Field<Decimal> dph_zvl_d{"dph_zvl_d", 12, 2};  // VAT at the second reduced rate
inline constexpr Field<Decimal> uhrazeno{"uhrazeno", 12, 2};    // amount paid
inline constexpr Field<Date> dat_uhrady{"dat_uhrady"};          // date of the last payment
inline constexpr Field<Text> platba{"platba", 3};               // ledger subsystem of the last payment
inline constexpr Field<Int> odeslano{"odeslano", 11};
inline constexpr Field<Int> leasing{"leasing", 11};  // leasing company
inline constexpr Field<Int> export_{"export", 11};
inline constexpr Field<Text> vystavil{"vystavil", 20};  // issued by
inline constexpr Field<bool> externi{"externi"};        // written for an outside customer
inline constexpr Field<Text> memo_1{"memo_1"};          // free texts of the document
inline constexpr Field<Text> memo_2{"memo_2"};
inline constexpr Field<Text> memo_3{"memo_3"};
inline constexpr Field<Int> uzi_id{"uzi_id", 11};         // user who wrote the document
inline constexpr Field<DateTime> uzi_dat{"uzi_dat"};      // when it was written
inline constexpr Field<Int> uzi_id_o{"uzi_id_o", 11};     // user of the last correction
inline constexpr Field<DateTime> uzi_dat_o{"uzi_dat_o"};  // time of the last correction
inline constexpr Field<bool> zauctovano{"zauctovano"};    // posted to the general ledger
inline constexpr Field<bool> stornovano{"stornovano"};
inline constexpr Field<Int> storno_id{"storno_id", 11};       // invoice this one cancels or credits
inline constexpr Field<Int> storno_dr{"storno_dr", 11};       // cancellation state
inline constexpr Field<Text> storno_text{"storno_text", 80};  // text of a cancellation or credit note
inline constexpr Field<Int> id_zap{"id_zap", 11};
inline constexpr Field<Int> id_prikaz{"id_prikaz", 11};
inline constexpr Field<Int> id_rady{"id_rady", 11};  // number series the number came from
inline constexpr Field<Int> id_intras{"id_intras", 11};
inline constexpr Field<Int> flags_hl{"flags_hl", 11};  // bit set of the header
inline constexpr Field<Int> vyber{"vyber", 11};
inline constexpr Field<Int> fiskal{"fiskal", 11};         // id of the EET submission row
inline constexpr Field<Text> fic_organ{"fic_organ", 24};  // customer's second tax number
inline constexpr Field<Text> spec_sym{"spec_sym", 15};    // specific symbol

// Bit of flags_hl that a correction of a stored invoice clears.
inline constexpr Int flag_bit_13 = Int{1} << 13;

// Cancellation states of storno_dr.
inline constexpr Int not_cancelled = 0;
inline constexpr Int cancelled = 1;
inline constexpr Int fully_credited = 2;
inline constexpr Int opened_for_change = 99;

inline constexpr Tag XID_FAK{"XID_FAK", id_fak};
inline constexpr Tag XCIS_FAK{"XCIS_FAK", cis_fak};
inline constexpr Tag CIS_FAK{"CIS_FAK", trimmed(cis_fak)};
inline constexpr Tag IDFAK_SUBS{"IDFAK_SUBS", as_text(id_fak), subsystem, typ_fak};
inline constexpr Tag ICO{"ICO", ico_organ};
inline constexpr Tag XID_ORGAN{"XID_ORGAN", id_organ};

inline constexpr FieldInfo fields[] = {
    id_fak,     dat_ucto,   dat_dane,   subsystem,   cis_fak,    evc_fak,    druh_fak,  typ_fak,    id_organ,
    ico_organ,  dic_organ,  naz_organ1, naz_organ2,  ulice1,     ulice2,     psc,       misto,      stat,
    id_organk,  ico_organk, dic_organk, k_organ1,    k_organ2,   k_ulice1,   k_ulice2,  k_psc,      k_misto,
    k_stat,     r_organ1,   r_organ2,   r_ulice1,    r_ulice2,   r_psc,      r_misto,   r_stat,     p_organ1,
    p_organ2,   p_ulice1,   p_ulice2,   p_psc,       p_misto,    p_stat,     fyz_osoba, id_konecny, id_registr,
    id_postovn, objednavka, varib_sym,  konst_sym,   cis_u_plat, smer_k_ban, banka,     zp_platby,  zp_doprav,
    dan_udaj,   mena,       kurz,       kurz_vyst,   jednotka,   druh_za_fa, cast_cel,  cast_dane,  cast_sum,
    cast_kc_z,  dph_proc,   dph_vyp,    dph_dovoz,   zaok,       ucet,       zavod,     stredisko,  dat_pr_od,
    dat_zd_pl,  dat_splat,  sparovano,  proc_penal,  poc_priloh, dod_list,   poznamka,  penale_dat, upominka,
    vin_kod,    spz_kod,    zakazka,    ucet_pred,   dph_zak_z,  dph_sni_z,  dph_bez_z, dph_zak_d,  dph_sni_d,
    dph_zvl_z,  dph_zvl_d,  uhrazeno,   dat_uhrady,  platba,     odeslano,   leasing,   export_,    vystavil,
    externi,    memo_1,     memo_2,     memo_3,      uzi_id,     uzi_dat,    uzi_id_o,  uzi_dat_o,  zauctovano,
    stornovano, storno_id,  storno_dr,  storno_text, id_zap,     id_prikaz,  id_rady,   id_intras,  flags_hl,
    vyber,      fiskal,     fic_organ,  spec_sym};
inline constexpr Tag DAT_UCTO{"DAT_UCTO", dat_ucto};  // the invoices of an accounting period
inline constexpr Tag tags[] = {XID_FAK, XCIS_FAK, CIS_FAK, IDFAK_SUBS, ICO, XID_ORGAN, DAT_UCTO};
inline constexpr TableDef table{"fi_hlav", fields, tags, "id_fak", home::accounting};
}  // namespace fi_hlav

// The header cursor of an internal document: the first 118 fields of fi_hlav, except that its
// two user times are plain dates and the cancellation text keeps its short name.
namespace cfi_hlav {
using namespace fi_hlav;
inline constexpr Field<Date> uzi_dat{"uzi_dat"};
inline constexpr Field<Date> uzi_dat_o{"uzi_dat_o"};
inline constexpr Field<Text> storno_tex{"storno_tex", 80};
// The table's name of that field, which the cursor spells storno_tex: both names reach the
// cursor's field, so a write through the table's name cannot miss it.
inline constexpr const Field<Text>& storno_text = storno_tex;

inline constexpr int field_count = 118;
inline constexpr std::array<FieldInfo, field_count> fields = [] {
  std::array<FieldInfo, field_count> out{};
  std::copy_n(std::begin(fi_hlav::fields), field_count, out.begin());
  for (FieldInfo& f : out) {
    if (f.name == uzi_dat.name) f = uzi_dat;
    if (f.name == uzi_dat_o.name) f = uzi_dat_o;
    if (f.name == fi_hlav::storno_text.name) f = storno_tex;
  }
  return out;
}();
inline constexpr TableDef table{"cfi_hlav", fields, {}, "id_fak"};
}  // namespace cfi_hlav

// Document rows; the cursor `cfi_radky` has the same layout.
namespace fi_radky {
inline constexpr Field<Int> id_radek{"id_radek", 11};  // row id, assigned on append
inline constexpr Field<Int> id_fak{"id_fak", 11};      // the header's id
inline constexpr Field<Date> dat_ucto{"dat_ucto"};     // accounting date (the header's)
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> cis_fak{"cis_fak", 20};       // document number (the header's)
inline constexpr Field<Text> druh_fak{"druh_fak", 10};     // receivable kind (the header's)
inline constexpr Field<Int> cis_radku{"cis_radku", 11};    // row number: index of the item line
inline constexpr Field<Text> druh_radku{"druh_radku", 1};  // row kind (RowKind)
inline constexpr Field<Text> strana{"strana", 1};
inline constexpr Field<Text> pol_cislo{"pol_cislo", 15};       // item code
inline constexpr Field<Text> pol_text{"pol_text", 70};         // row text
inline constexpr Field<Text> tj{"tj", 5};                      // unit
inline constexpr Field<Decimal> mnozstvi{"mnozstvi", 12, 4};   // quantity
inline constexpr Field<Decimal> cena_jed{"cena_jed", 14, 4};   // unit price
inline constexpr Field<Decimal> cast_b_d{"cast_b_d", 14, 4};   // amount without VAT
inline constexpr Field<Decimal> dph_proc{"dph_proc", 12, 2};   // VAT rate in percent
inline constexpr Field<Decimal> cast_kc{"cast_kc", 14, 4};     // gross amount
inline constexpr Field<Decimal> cast_dph{"cast_dph", 14, 4};   // VAT amount
inline constexpr Field<Decimal> cast_cm{"cast_cm", 14, 4};     // amount in the foreign currency
inline constexpr Field<Text> zavod{"zavod", 1};                // plant
inline constexpr Field<Text> stredisko{"stredisko", 7};        // cost centre
inline constexpr Field<Text> zakazka{"zakazka", 20};           // job order or contract of the row
inline constexpr Field<Text> ucet_pol{"ucet_pol", 9};          // account of the row
inline constexpr Field<Text> ucet_dph{"ucet_dph", 9};          // VAT account
inline constexpr Field<Text> dph_kod{"dph_kod", 10};           // VAT code (code list 13)
inline constexpr Field<Text> kalkul_vz{"kalkul_vz", 20};       // job-order number the row bills
inline constexpr Field<Text> ucet_pom{"ucet_pom", 9};          // auxiliary (stock) account
inline constexpr Field<Int> druh_rad{"druh_rad", 11};          // item kind code
inline constexpr Field<Int> id_apl{"id_apl", 11};              // application id
inline constexpr Field<Decimal> kurz{"kurz", 10, 4};           // exchange rate of the row
inline constexpr Field<Int> sklad{"sklad", 11};                // warehouse number
inline constexpr Field<Int> id_poloz_skl{"id_poloz_skl", 11};  // stock-item id
inline constexpr Field<Int> v_id{"v_id", 11};                  // vehicle id
inline constexpr Field<Int> id_ukol{"id_ukol", 11};            // task id (not set for invoice rows)
inline constexpr Field<Decimal> sleva{"sleva", 12, 2};
inline constexpr Field<Text> exter_dok{"exter_dok", 20};
inline constexpr Field<Text> parov_sym{"parov_sym", 20};  // pairing symbol
inline constexpr Field<Date> parov_dat{"parov_dat"};      // pairing date

inline constexpr Tag ID_FAK{"ID_FAK", id_fak};
inline constexpr Tag XID_FAK{"XID_FAK", id_fak};
inline constexpr Tag FA_SS_RAD{"FA_SS_RAD", as_text(id_fak), subsystem, as_text(id_radek)};
inline constexpr Tag KAL_ID_FAK{"KAL_ID_FAK", kalkul_vz, as_text(id_fak)};

inline constexpr FieldInfo fields[] = {
    id_radek,  id_fak,       dat_ucto, subsystem, cis_fak,  druh_fak,  cis_radku, druh_radku, strana,  pol_cislo,
    pol_text,  tj,           mnozstvi, cena_jed,  cast_b_d, dph_proc,  cast_kc,   cast_dph,   cast_cm, zavod,
    stredisko, zakazka,      ucet_pol, ucet_dph,  dph_kod,  kalkul_vz, ucet_pom,  druh_rad,   id_apl,  kurz,
    sklad,     id_poloz_skl, v_id,     id_ukol,   sleva,    exter_dok, parov_sym, parov_dat};
inline constexpr Tag tags[] = {ID_FAK, XID_FAK, FA_SS_RAD, KAL_ID_FAK};
inline constexpr TableDef table{"fi_radky", fields, tags, "id_radek", home::accounting};
}  // namespace fi_radky

namespace cfi_radky {
using namespace fi_radky;
inline constexpr TableDef table{"cfi_radky", fi_radky::fields, {}, "id_radek"};
}  // namespace cfi_radky

// Row kinds of druh_radku.
namespace row_kind {
inline constexpr std::string_view item = "P";
inline constexpr std::string_view text = "T";
inline constexpr std::string_view cost = "N";     // cost row of the item row before it
inline constexpr std::string_view deposit = "U";  // deposit line or applied deposit
inline constexpr std::string_view vat_rounding = "D";
inline constexpr std::string_view total_rounding = "Z";
inline constexpr std::string_view internal_order = "O";       // row with an internal-order account
inline constexpr std::string_view excluded_from_gross = "K";  // kept out of a cancellation's gross total
}  // namespace row_kind

// Reserved row numbers of cis_radku.
namespace reserved_row {
inline constexpr Int rounding = 999999;             // VAT rounding; an invoice's total rounding
inline constexpr Int cash_cost = 999998;            // cost row of a sold item in a cash document
inline constexpr Int cash_total_rounding = 999997;  // total rounding of a cash document
inline constexpr Int no_posting_checks = 999990;    // from here a cash row skips plant and centre checks
inline constexpr Int not_fiscal = 900000;           // from here a cash row never reaches a fiscal device
}  // namespace reserved_row

// Card payment of a document paid by card.
namespace fi_karty {
inline constexpr Field<Int> id_radek{"id_radek", 11};
inline constexpr Field<Int> id_fak{"id_fak", 11};              // document id
inline constexpr Field<Int> cis_rad_plat{"cis_rad_plat", 11};  // written as 0
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> doklad{"doklad", 20};              // document number
inline constexpr Field<Text> karta_cis{"karta_cis", 20};        // card number as the host passes it
inline constexpr Field<Text> karta_druh{"karta_druh", 20};      // card kind
inline constexpr Field<Date> karta_platnost{"karta_platnost"};  // card validity
inline constexpr Tag ID_FAK{"ID_FAK", subsystem, as_text(id_fak)};
inline constexpr FieldInfo fields[] = {id_radek, id_fak,    cis_rad_plat, subsystem,
                                       doklad,   karta_cis, karta_druh,   karta_platnost};
inline constexpr Tag tags[] = {ID_FAK};
inline constexpr TableDef table{"fi_karty", fields, tags, "id_radek", home::accounting};
}  // namespace fi_karty

// Order records of the accounting data.
namespace fi_hobj {
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> cis_obj{"cis_obj", 20};  // order number
inline constexpr Field<Date> dat_zap{"dat_zap"};      // date of the order record
inline constexpr FieldInfo fields[] = {subsystem, cis_obj, dat_zap};
inline constexpr Tag SUBS_OBJ{"SUBS_OBJ", subsystem, cis_obj};  // a subsystem's records of one order
inline constexpr Tag tags[] = {SUBS_OBJ};
inline constexpr TableDef table{"fi_hobj", fields, tags, {}, home::accounting};
}  // namespace fi_hobj

// E-invoice identifiers: one row per export, appended and never changed.
namespace fi_guid {
inline constexpr Field<Int> id_fak{"id_fak", 11};  // the exported invoice
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> cis_fak{"cis_fak", 20};
inline constexpr Field<Text> guid{"guid", 36};  // the UUID written into that export
inline constexpr Tag IIDFAK{"iIDFAK", id_fak};
inline constexpr FieldInfo fields[] = {id_fak, subsystem, cis_fak, guid};
inline constexpr Tag tags[] = {IIDFAK};
inline constexpr TableDef table{"fi_guid", fields, tags, {}, home::accounting};
}  // namespace fi_guid

// The verdict columns that the reopening check adds to the host's list of invoices, a cursor of
// any layout otherwise.
namespace reopening_list {
inline constexpr Field<bool> stav{"stav"};               // the invoice may be reopened
inline constexpr Field<Int> stav_kod{"stav_kod", 4};     // the reason it may not
inline constexpr Field<Text> stav_txt{"stav_txt", 120};  // that reason's text
inline constexpr FieldInfo verdict_columns[] = {stav, stav_kod, stav_txt};
}  // namespace reopening_list

// The result cursor of the invoice-state query: one row per asked invoice that fits.
namespace invoice_state {
inline constexpr Field<Int> id_dokl{"id_dokl", 11};
inline constexpr Field<Text> cis_dokl{"cis_dokl", 20};
inline constexpr Field<Decimal> neuhrazeno{"neuhrazeno", 12, 2};  // total less paid
inline constexpr Field<Date> dat_spl{"dat_spl"};
inline constexpr Field<Date> dat_uhrady{"dat_uhrady"};
inline constexpr Field<Text> sparovano{"sparovano", 1};
}  // namespace invoice_state

// The result cursor of the one-invoice query: the header's fields and those of each row, the
// row's cost centre as `stredis`.
namespace vyfakt {
using namespace fi_hlav;
inline constexpr Field<Text> stredis{"stredis", 7};  // the row's cost centre
inline constexpr FieldInfo header_fields[] = {
    id_fak,     dat_ucto,   dat_dane, subsystem, cis_fak,    druh_fak,  typ_fak,   id_organ,   ico_organ,  dic_organ,
    naz_organ1, naz_organ2, ulice1,   ulice2,    psc,        misto,     stat,      id_organk,  ico_organk, dic_organk,
    k_organ1,   k_organ2,   k_ulice1, k_ulice2,  k_psc,      k_misto,   k_stat,    objednavka, varib_sym,  konst_sym,
    cis_u_plat, smer_k_ban, banka,    zp_platby, zp_doprav,  mena,      kurz,      jednotka,   cast_cel,   cast_dane,
    cast_sum,   cast_kc_z,  zaok,     ucet,      stredisko,  dat_pr_od, dat_zd_pl, dat_splat,  sparovano,  proc_penal,
    poc_priloh, dod_list,   vin_kod,  spz_kod,   dph_zak_z,  dph_sni_z, dph_bez_z, dph_zak_d,  dph_sni_d,  uhrazeno,
    dat_uhrady, platba,     leasing,  vystavil,  storno_text};
inline constexpr FieldInfo row_fields[] = {fi_radky::cis_radku, fi_radky::druh_radku, fi_radky::pol_text,
                                           fi_radky::mnozstvi,  fi_radky::cena_jed,   fi_radky::tj,
                                           fi_radky::cast_b_d,  fi_radky::dph_proc,   fi_radky::cast_dph,
                                           fi_radky::cast_kc,   fi_radky::cast_cm,    stredis,
                                           fi_radky::ucet_pol,  fi_radky::ucet_dph,   fi_radky::kalkul_vz,
                                           fi_radky::zakazka,   fi_radky::parov_sym,  fi_radky::sklad};
inline constexpr auto fields = [] {
  std::array<FieldInfo, std::size(header_fields) + std::size(row_fields)> all{};
  std::size_t i = 0;
  for (const FieldInfo& f : header_fields) all[i++] = f;
  for (const FieldInfo& f : row_fields) all[i++] = f;
  return all;
}();
static_assert(fields.size() == 83);
}  // namespace vyfakt

}  // namespace dilna
