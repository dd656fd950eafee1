#pragma once
// The general ledger (journal documents and their lines), the chart of accounts, the closed
// months per ledger subsystem and the one-row accounting settings.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Journal document: one per posted accounting document.
namespace uc_hlav {
inline constexpr Field<Int> id_uct{"id_uct", 11};        // assigned on append, copied into every line
inline constexpr Field<Date> dat_ucto{"dat_ucto"};       // accounting month (its first day)
inline constexpr Field<Text> subsystem{"subsystem", 3};  // of the source document
inline constexpr Field<Int> id_prv_d{"id_prv_d", 11};    // id of the source document
inline constexpr Field<Text> cis_dok{"cis_dok", 20};     // number of the source document
inline constexpr Field<Text> vin_kod{"vin_kod", 20};
inline constexpr Field<Text> spz_kod{"spz_kod", 10};
inline constexpr Field<Text> uctoval{"uctoval", 30};  // name of the user who posted
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<DateTime> uzi_dat{"uzi_dat"};    // when it was posted
inline constexpr Field<Date> datum{"datum"};            // date of the document
inline constexpr Field<Text> text{"text", 70};          // description
inline constexpr Field<Int> id_organ{"id_organ", 11};   // customer id
inline constexpr Field<Text> uzav_dph{"uzav_dph", 10};  // VAT-closing mark; posting is fixed while set
inline constexpr Tag CIS_DOK{"CIS_DOK", cis_dok};
inline constexpr Tag PRVD_SS{"PRVD_SS", as_text(id_prv_d), subsystem};  // the journals of a document
inline constexpr Tag ID_UCT{"ID_UCT", id_uct};
inline constexpr Tag DAT_UCTO{"DAT_UCTO", dat_ucto};  // the journals of an accounting period
inline constexpr FieldInfo fields[] = {id_uct,  dat_ucto, subsystem, id_prv_d, cis_dok, vin_kod,  spz_kod,
                                       uctoval, uzi_id,   uzi_dat,   datum,    text,    id_organ, uzav_dph};
inline constexpr Tag tags[] = {CIS_DOK, PRVD_SS, ID_UCT, DAT_UCTO};
inline constexpr TableDef table{"uc_hlav", fields, tags, "id_uct", home::accounting};
}  // namespace uc_hlav

// Ledger line of a journal document.
namespace uc_radky {
inline constexpr Field<Int> id_radek{"id_radek", 11};  // assigned on append
inline constexpr Field<Int> id_uct{"id_uct", 11};      // its journal document
inline constexpr Field<Date> dat_ucto{"dat_ucto"};
inline constexpr Field<Date> datum{"datum"};
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Int> id_prv_d{"id_prv_d", 11};
inline constexpr Field<Text> cis_dok{"cis_dok", 20};
inline constexpr Field<Text> strana{"strana", 1};         // M debit, D credit
inline constexpr Field<Decimal> castka{"castka", 14, 4};  // home amount; negative is a reversal
inline constexpr Field<Text> ucet{"ucet", 9};             // account of the chart
inline constexpr Field<Text> text{"text", 70};
inline constexpr Field<Text> zavod{"zavod", 1};
inline constexpr Field<Text> stredisko{"stredisko", 7};
inline constexpr Field<Text> zakazka{"zakazka", 20};
inline constexpr Field<Text> kalkul_vz{"kalkul_vz", 20};     // job-order number of the source row
inline constexpr Field<Int> por_ext_dok{"por_ext_dok", 11};  // id of the source row
inline constexpr Field<Int> por_na_dok{"por_na_dok", 11};    // row number of the source row
inline constexpr Field<Text> dph_kod{"dph_kod", 10};
inline constexpr Field<Date> dph_dat{"dph_dat"};              // VAT date of the line
inline constexpr Field<Date> duzp_dat{"duzp_dat"};            // tax-point date of the document
inline constexpr Field<Decimal> dan_zakl{"dan_zakl", 14, 4};  // tax base, on VAT lines
inline constexpr Field<Text> parov_sym{"parov_sym", 20};
inline constexpr Field<Date> parov_dat{"parov_dat"};
inline constexpr Field<Text> mena{"mena", 3};
inline constexpr Field<Decimal> kurz{"kurz", 10, 4};
inline constexpr Field<Int> jednotka{"jednotka", 4};
inline constexpr Field<Decimal> castkacm{"castkacm", 14, 2};  // amount in the currency
inline constexpr Field<Int> v_id{"v_id", 11};
inline constexpr Field<Text> evc_dok{"evc_dok", 30};  // registration number of the source document
inline constexpr Tag PRVD_SS{"PRVD_SS", as_text(id_prv_d), subsystem};
inline constexpr Tag DAT_UCTO{"DAT_UCTO", dat_ucto};  // the lines of an accounting period
inline constexpr Tag ID_UCT{"ID_UCT", id_uct};        // the lines of a journal document
inline constexpr FieldInfo fields[] = {
    id_radek, id_uct,    dat_ucto,  datum,   subsystem, id_prv_d,    cis_dok,    strana,  castka,  ucet,
    text,     zavod,     stredisko, zakazka, kalkul_vz, por_ext_dok, por_na_dok, dph_kod, dph_dat, duzp_dat,
    dan_zakl, parov_sym, parov_dat, mena,    kurz,      jednotka,    castkacm,   v_id,    evc_dok};
inline constexpr Tag tags[] = {PRVD_SS, DAT_UCTO, ID_UCT};
inline constexpr TableDef table{"uc_radky", fields, tags, "id_radek", home::accounting};
}  // namespace uc_radky

// Sides of a ledger line and of open items.
namespace side {
inline constexpr std::string_view debit = "M";
inline constexpr std::string_view credit = "D";
}  // namespace side

// Ledger subsystem codes.
namespace ledger_subsystem {
inline constexpr std::string_view issued_invoices = "VYF";
inline constexpr std::string_view cash = "POK";
inline constexpr std::string_view internal_documents = "SKL";
inline constexpr std::string_view received_invoices = "DOF";
}  // namespace ledger_subsystem

// Chart of accounts, read only.
namespace uc_osno {
inline constexpr Field<Text> cislo_uc{"cislo_uc", 9};        // account number
inline constexpr Field<Int> aktivni{"aktivni", 11};          // not 0: closed for posting
inline constexpr Field<Text> strediskovy{"strediskovy", 1};  // S: a line needs a cost centre
inline constexpr Field<Text> saldo{"saldo", 1};              // S or F: open-item account
inline constexpr Field<Text> mena{"mena", 5};                // not empty: held in a currency
inline constexpr Field<Text> nazev_uc{"nazev_uc", 60};       // name
inline constexpr Field<Text> bilanc_kod{"bilanc_kod", 2};    // balance-sheet class
inline constexpr Field<Text> danovy_pri{"danovy_pri", 1};    // tax relevance
inline constexpr Field<Int> nezobr{"nezobr", 11};            // not 0: hidden from pick lists
inline constexpr Tag CISLO_UC{"CISLO_UC", cislo_uc};
inline constexpr FieldInfo fields[] = {cislo_uc, aktivni,    strediskovy, saldo, mena,
                                       nazev_uc, bilanc_kod, danovy_pri,  nezobr};
inline constexpr Tag tags[] = {CISLO_UC};
inline constexpr TableDef table{"uc_osno", fields, tags, {}, home::accounting};
}  // namespace uc_osno

// Closing records of accounting periods, with the protocol of the checks run before closing.
namespace uc_uzav {
inline constexpr Field<Date> dat_ucto{"dat_ucto"};  // first day of the month; 31 December for a year
inline constexpr Field<Text> protokol{"protokol"};  // findings, appended
inline constexpr Tag DAT_UCTO{"DAT_UCTO", dat_ucto};
inline constexpr FieldInfo fields[] = {dat_ucto, protokol};
inline constexpr Tag tags[] = {DAT_UCTO};
inline constexpr TableDef table{"uc_uzav", fields, tags, {}, home::accounting};
}  // namespace uc_uzav

// Cash desks per user of the host.
namespace po_user {
inline constexpr Field<Int> id_user{"id_user", 11};    // the host's user id
inline constexpr Field<Text> cis_pok{"cis_pok", 254};  // desk codes, each followed by a comma
inline constexpr Tag ID_USER{"ID_USER", id_user};
inline constexpr FieldInfo fields[] = {id_user, cis_pok};
inline constexpr Tag tags[] = {ID_USER};
inline constexpr TableDef table{"po_user", fields, tags, {}, home::accounting};
}  // namespace po_user

// Last closed month per ledger subsystem, read only.
namespace stav_sys {
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Date> uzav_mesic{"uzav_mesic"};  // a date in the last closed month
inline constexpr FieldInfo fields[] = {subsystem, uzav_mesic};
inline constexpr TableDef table{"stav_sys", fields, {}, {}, home::accounting};
}  // namespace stav_sys

// The one-row accounting settings. Numeric switches: 0 not set yet, 1 yes, 2 no.
namespace uc_nast {
inline constexpr Field<Int> ob_uzaverky{"ob_uzaverky", 11};
inline constexpr Field<Text> ob_zaok_pol{"ob_zaok_pol", 9};  // account of the total-rounding row
inline constexpr Field<Int> ob_zak_dane{"ob_zak_dane", 11};
inline constexpr Field<Int> ob_kurz_n{"ob_kurz_n", 11};
inline constexpr Field<Int> ob_kurz_p{"ob_kurz_p", 11};
inline constexpr Field<Text> ob_roz_vyr{"ob_roz_vyr", 9};    // work-in-progress account
inline constexpr Field<Int> ob_kon_exp{"ob_kon_exp", 11};    // strict checks
inline constexpr Field<Int> ob_suma_exp{"ob_suma_exp", 11};  // summarised posting
inline constexpr Field<Int> ob_msg_exp{"ob_msg_exp", 11};
inline constexpr Field<Text> ob_dorov_cm{"ob_dorov_cm", 9};    // credit account of a cash exchange difference
inline constexpr Field<Text> ob_dorov_cm1{"ob_dorov_cm1", 9};  // its debit account
inline constexpr Field<Text> ob_dorov_tx{"ob_dorov_tx", 60};   // row of one-character switches
inline constexpr Field<Text> ob_f_z{"ob_f_z", 60};
inline constexpr Field<Text> ob_zal_pos{"ob_zal_pos", 9};
inline constexpr Field<Text> ob_zal_pri{"ob_zal_pri", 9};  // deposit row account without a VAT rate
inline constexpr Field<Text> ob_zal_pos_d{"ob_zal_pos_d", 9};
inline constexpr Field<Text> ob_zal_pri_d{"ob_zal_pri_d", 9};    // deposit row account with a VAT rate
inline constexpr Field<Int> ob_zauctovani{"ob_zauctovani", 11};  // post while writing
inline constexpr Field<Int> ob_zaok_dan{"ob_zaok_dan", 11};      // 2: total rounding gets a VAT share
inline constexpr Field<Int> vy_vykon_uc{"vy_vykon_uc", 11};      // labour rows: account choice
inline constexpr Field<Int> vy_vykon_st{"vy_vykon_st", 11};      // labour rows: cost-centre choice
inline constexpr Field<Int> vy_mat_uc{"vy_mat_uc", 11};          // material rows: account
inline constexpr Field<Int> vy_mat_st{"vy_mat_st", 11};          // material rows: cost centre
inline constexpr Field<Int> vy_koo_uc{"vy_koo_uc", 11};          // cooperation rows: account
inline constexpr Field<Int> vy_koo_st{"vy_koo_st", 11};
inline constexpr Field<Decimal> vy_penale{"vy_penale", 8, 3};
inline constexpr Field<Int> vy_var_sym{"vy_var_sym", 11};  // 2: keep a given variable symbol
inline constexpr Field<Int> vy_splat{"vy_splat", 11};
inline constexpr Field<Int> vy_cislovat{"vy_cislovat", 11};
inline constexpr Field<Int> vy_poc_up{"vy_poc_up", 11};
inline constexpr Field<Int> vy_zakl_cm{"vy_zakl_cm", 11};
inline constexpr Field<Int> vy_dph_pol{"vy_dph_pol", 11};  // 1: reload numbers by the tax-point date
inline constexpr Field<bool> vy_naklad{"vy_naklad"};       // write cost rows of stock items
inline constexpr Field<Int> uc_ipar1{"uc_ipar1", 11};      // bit switches
inline constexpr Field<Int> do_cislovat{"do_cislovat", 11};
inline constexpr Field<Int> do_dat_uct{"do_dat_uct", 11};
inline constexpr Field<Int> po_cislovat{"po_cislovat", 11};
inline constexpr Field<Int> po_cislovani{"po_cislovani", 11};  // 1: receipts and expenses share a series
inline constexpr Field<Int> po_zaok_dph{"po_zaok_dph", 11};
inline constexpr Field<Int> uc_delka{"uc_delka", 11};
inline constexpr Field<Int> ba_cislovat{"ba_cislovat", 11};
inline constexpr FieldInfo fields[] = {
    ob_uzaverky, ob_zaok_pol,  ob_zak_dane,  ob_kurz_n,     ob_kurz_p,   ob_roz_vyr,  ob_kon_exp,
    ob_suma_exp, ob_msg_exp,   ob_dorov_cm,  ob_dorov_cm1,  ob_dorov_tx, ob_f_z,      ob_zal_pos,
    ob_zal_pri,  ob_zal_pos_d, ob_zal_pri_d, ob_zauctovani, ob_zaok_dan, vy_vykon_uc, vy_vykon_st,
    vy_mat_uc,   vy_mat_st,    vy_koo_uc,    vy_koo_st,     vy_penale,   vy_var_sym,  vy_splat,
    vy_cislovat, vy_poc_up,    vy_zakl_cm,   vy_dph_pol,    vy_naklad,   uc_ipar1,    do_cislovat,
    do_dat_uct,  po_cislovat,  po_cislovani, po_zaok_dph,   uc_delka,    ba_cislovat};
inline constexpr TableDef table{"uc_nast", fields, {}, {}, home::accounting};
}  // namespace uc_nast

// Tables of the accounting database that are kept open and committed with the others; the
// library reads and writes none of their fields, so they carry only a minimal layout.
namespace zmeny {
inline constexpr Field<Int> id_zmeny{"id_zmeny", 11};
inline constexpr Field<DateTime> kdy{"kdy"};  // when the change was made
inline constexpr Field<Text> popis{"popis"};  // what was changed
inline constexpr FieldInfo fields[] = {id_zmeny, kdy, popis};
inline constexpr TableDef table{"zmeny", fields, {}, "id_zmeny", home::accounting};
}  // namespace zmeny

namespace id_nuvel {
inline constexpr Field<Text> tabulka{"tabulka", 20};         // table name
inline constexpr Field<Int> posledni_id{"posledni_id", 11};  // last id handed out
inline constexpr FieldInfo fields[] = {tabulka, posledni_id};
inline constexpr TableDef table{"id_nuvel", fields, {}, {}, home::accounting};
}  // namespace id_nuvel

// The chart cursor of the code-list object: the chart's fields, and whether an account is kept
// by cost centre.
namespace accounts_cursor {
inline constexpr Field<Text> stredisko{"stredisko", 1};
}  // namespace accounts_cursor

}  // namespace dilna
