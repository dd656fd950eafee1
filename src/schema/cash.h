#pragma once
// Cash documents: headers, rows, their archive twins and fiscal hand-over copies, the running
// balance of the cash desks and the bank accounts behind them.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Cash-document header (subsystem "POK"); fields named like those of fi_hlav take their widths.
namespace fi_plat {
inline constexpr Field<Int> id_radek{"id_radek", 11};       // own id, assigned on append
inline constexpr Field<Int> id_doklad{"id_doklad", 11};     // document id = its running-balance line's id
inline constexpr Field<Text> cid_doklad{"cid_doklad", 40};  // text id of the document, set by the suite
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> ucet{"ucet", 9};                // cash-desk account (code list 101)
inline constexpr Field<Date> datum{"datum"};                 // date of the document
inline constexpr Field<Int> p_plat_dne{"p_plat_dne", 11};    // order within its desk and day
inline constexpr Field<Text> cis_doklad{"cis_doklad", 20};   // document number ("New..." until numbered)
inline constexpr Field<Text> evc_dok{"evc_dok", 30};         // registration number of the document
inline constexpr Field<Int> id_rady{"id_rady", 11};          // number series
inline constexpr Field<Int> cis_radek{"cis_radek", 11};      // written as 0
inline constexpr Field<Text> druh_platby{"druh_platby", 1};  // P receipt, V expense
inline constexpr Field<Text> typ_dok{"typ_dok", 1};          // F final document, Z advance
inline constexpr Field<Text> dan_udaj{"dan_udaj", 1};        // D tax document, N non-tax
inline constexpr Field<Text> zarazeni{"zarazeni", 20};       // classification (code list 106)
inline constexpr Field<Text> ucel{"ucel", 70};               // purpose
inline constexpr Field<Text> poznamka{"poznamka", 80};       // note; may carry a whole receipt id
inline constexpr Field<Text> varib_sym{"varib_sym", 15};
inline constexpr Field<Text> konst_sym{"konst_sym", 15};
inline constexpr Field<Text> cis_u_plat{"cis_u_plat", 20};
inline constexpr Field<Text> smer_k_ban{"smer_k_ban", 4};
inline constexpr Field<Decimal> cast_cel{"cast_cel", 12, 2};      // gross total
inline constexpr Field<Decimal> cast_b_d{"cast_b_d", 12, 2};      // total without VAT
inline constexpr Field<Decimal> cast_dane{"cast_dane", 12, 2};    // total VAT
inline constexpr Field<Decimal> dph_proc{"dph_proc", 12, 2};      // VAT rate
inline constexpr Field<Decimal> cast_karta{"cast_karta", 12, 2};  // part paid by card
inline constexpr Field<Decimal> cast_sek{"cast_sek", 12, 2};      // part paid by cheque
inline constexpr Field<Decimal> cast_strav{"cast_strav", 12, 2};  // part paid by meal vouchers
inline constexpr Field<Text> mena{"mena", 5};
inline constexpr Field<Decimal> kurz{"kurz", 10, 4};
inline constexpr Field<Int> jednotka{"jednotka", 4};
inline constexpr Field<Decimal> cast_kc_z{"cast_kc_z", 12, 2};  // total in the currency
inline constexpr Field<Decimal> kurz_ban{"kurz_ban", 10, 4};    // bank rate of an exchange difference
inline constexpr Field<Date> dat_ucto{"dat_ucto"};
inline constexpr Field<Date> dat_dane{"dat_dane"};
inline constexpr Field<Int> id_organ{"id_organ", 11};  // customer id and address block
inline constexpr Field<Text> ico{"ico", 20};
inline constexpr Field<Text> dic{"dic", 20};
inline constexpr Field<Text> naz_1{"naz_1", 40};
inline constexpr Field<Text> naz_2{"naz_2", 40};
inline constexpr Field<Text> ulice1{"ulice1", 40};
inline constexpr Field<Text> ulice2{"ulice2", 40};
inline constexpr Field<Text> psc{"psc", 10};
inline constexpr Field<Text> misto{"misto", 40};
inline constexpr Field<Text> stat{"stat", 10};
inline constexpr Field<Int> fyz_osoba{"fyz_osoba", 11};
inline constexpr Field<bool> externi{"externi"};
inline constexpr Field<bool> stornovany{"stornovany"};  // reversed by a storno document
inline constexpr Field<bool> zauctovano{"zauctovano"};  // posted to the general ledger
inline constexpr Field<Int> fiskal{"fiskal", 11};       // id of the EET submission row
inline constexpr Field<Text> guid{"guid", 80};          // receipt id returned by the fiscal device
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<DateTime> uzi_dat{"uzi_dat"};
inline constexpr Field<Text> zavod{"zavod", 1};  // plant

inline constexpr Tag ID_DOKLAD{"ID_DOKLAD", id_doklad};
inline constexpr Tag CIS_DOKLAD{"CIS_DOKLAD", trimmed(cis_doklad)};
inline constexpr Tag SS_UC_D_CI{"SS_UC_D_CI", subsystem, ucet, datum, p_plat_dne, cis_doklad};

inline constexpr FieldInfo fields[] = {
    id_radek,   id_doklad,  cid_doklad,  subsystem,  ucet,      datum,     p_plat_dne, cis_doklad, evc_dok,
    id_rady,    cis_radek,  druh_platby, typ_dok,    dan_udaj,  zarazeni,  ucel,       poznamka,   varib_sym,
    konst_sym,  cis_u_plat, smer_k_ban,  cast_cel,   cast_b_d,  cast_dane, dph_proc,   cast_karta, cast_sek,
    cast_strav, mena,       kurz,        jednotka,   cast_kc_z, kurz_ban,  dat_ucto,   dat_dane,   id_organ,
    ico,        dic,        naz_1,       naz_2,      ulice1,    ulice2,    psc,        misto,      stat,
    fyz_osoba,  externi,    stornovany,  zauctovano, fiskal,    guid,      uzi_id,     uzi_dat,    zavod};
inline constexpr Tag DAT_UCTO{"DAT_UCTO", dat_ucto};                 // the documents of an accounting period
inline constexpr Tag CID_DOKLAD{"CID_DOKLAD", trimmed(cid_doklad)};  // the suite's text id of a document
inline constexpr Tag tags[] = {ID_DOKLAD, CIS_DOKLAD, SS_UC_D_CI, DAT_UCTO, CID_DOKLAD};
inline constexpr TableDef table{"fi_plat", fields, tags, "id_radek", home::accounting};
}  // namespace fi_plat

// Cash-document rows; like-named fields mean what they mean in fi_radky.
namespace fi_polo {
inline constexpr Field<Int> id_radek{"id_radek", 11};
inline constexpr Field<Int> id_fak{"id_fak", 11};  // the document's id_doklad
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> cis_dok{"cis_dok", 20};  // document number
inline constexpr Field<Int> cis_radku{"cis_radku", 11};
inline constexpr Field<Text> druh_radku{"druh_radku", 1};
inline constexpr Field<Date> dat_ucto{"dat_ucto"};
inline constexpr Field<Text> pol_cislo{"pol_cislo", 15};
inline constexpr Field<Text> pol_text{"pol_text", 70};
inline constexpr Field<Text> tj{"tj", 5};
inline constexpr Field<Decimal> mnozstvi{"mnozstvi", 12, 4};
inline constexpr Field<Decimal> cena_jed{"cena_jed", 14, 4};
inline constexpr Field<Decimal> cast_b_d{"cast_b_d", 14, 4};
inline constexpr Field<Decimal> cast_dph{"cast_dph", 14, 4};
inline constexpr Field<Decimal> cast_cm{"cast_cm", 14, 4};
inline constexpr Field<Decimal> dph_proc{"dph_proc", 12, 2};
inline constexpr Field<Text> dph_kod{"dph_kod", 10};
inline constexpr Field<Text> ucet_pol{"ucet_pol", 9};
inline constexpr Field<Text> ucet_dph{"ucet_dph", 9};
inline constexpr Field<Text> ucet_pom{"ucet_pom", 9};
inline constexpr Field<Text> zavod{"zavod", 1};
inline constexpr Field<Text> stredisko{"stredisko", 7};
inline constexpr Field<Text> zakazka{"zakazka", 20};
inline constexpr Field<Text> kalkul_vz{"kalkul_vz", 20};
inline constexpr Field<Int> druh_rad{"druh_rad", 11};
inline constexpr Field<Int> id_apl{"id_apl", 11};
inline constexpr Field<Decimal> kurz{"kurz", 10, 4};
inline constexpr Field<Int> sklad{"sklad", 11};
inline constexpr Field<Int> id_poloz_skl{"id_poloz_skl", 11};
inline constexpr Field<Int> v_id{"v_id", 11};
inline constexpr Field<Int> id_ukol{"id_ukol", 11};  // task id of a labour row
inline constexpr Field<Text> vin_kod{"vin_kod", 20};
inline constexpr Field<Text> spz_kod{"spz_kod", 10};
inline constexpr Field<Date> dat_zd_pl{"dat_zd_pl"};
inline constexpr Field<Text> evc_dok{"evc_dok", 30};
inline constexpr Field<Text> parov_sym{"parov_sym", 20};
inline constexpr Field<Date> parov_dat{"parov_dat"};

inline constexpr Tag ID_FAK{"ID_FAK", id_fak};
inline constexpr Tag FA_SS_RAD{"FA_SS_RAD", as_text(id_fak), subsystem, as_text(id_radek)};
inline constexpr Tag KAL_ID_FAK{"KAL_ID_FAK", kalkul_vz, as_text(id_fak)};
// The rows of a job order whatever the case of its number.
inline constexpr Tag KALKUL_UP{"KALKUL_UP", upper(kalkul_vz)};

inline constexpr FieldInfo fields[] = {
    id_radek, id_fak,    subsystem, cis_dok,   cis_radku, druh_radku, dat_ucto, pol_cislo, pol_text,     tj,
    mnozstvi, cena_jed,  cast_b_d,  cast_dph,  cast_cm,   dph_proc,   dph_kod,  ucet_pol,  ucet_dph,     ucet_pom,
    zavod,    stredisko, zakazka,   kalkul_vz, druh_rad,  id_apl,     kurz,     sklad,     id_poloz_skl, v_id,
    id_ukol,  vin_kod,   spz_kod,   dat_zd_pl, evc_dok,   parov_sym,  parov_dat};
inline constexpr Tag tags[] = {ID_FAK, FA_SS_RAD, KAL_ID_FAK, KALKUL_UP};
inline constexpr TableDef table{"fi_polo", fields, tags, "id_radek", home::accounting};
}  // namespace fi_polo

// Archive twins, read only: documents no longer in fi_plat and fi_polo.
namespace afi_plat {
using namespace fi_plat;
inline constexpr TableDef table{"afi_plat", fi_plat::fields, fi_plat::tags, "id_radek", home::accounting};
}  // namespace afi_plat

namespace afi_polo {
using namespace fi_polo;
inline constexpr Tag tags[] = {fi_polo::KAL_ID_FAK, fi_polo::ID_FAK};
inline constexpr TableDef table{"afi_polo", fi_polo::fields, tags, "id_radek", home::accounting};
}  // namespace afi_polo

// Copies of a just committed document that the fiscal drivers read and may change.
namespace qfi_plat {
using namespace fi_plat;
inline constexpr TableDef table{"QFI_PLAT", fi_plat::fields};
}  // namespace qfi_plat

namespace qfi_polo {
using namespace fi_polo;
inline constexpr TableDef table{"QFI_POLO", fi_polo::fields};
}  // namespace qfi_polo

// Running balance of the cash desks: one line per cash document, written before its header.
namespace fi_fina {
inline constexpr Field<Int> id_doklad{"id_doklad", 11};  // the cash document's id, assigned on append
inline constexpr Field<Text> cis_doklad{"cis_doklad", 20};
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Text> ucet{"ucet", 9};  // the desk's account
inline constexpr Field<Date> datum{"datum"};
inline constexpr Field<Int> p_plat_dne{"p_plat_dne", 11};         // position among the desk's lines of the day
inline constexpr Field<Decimal> poc_stav{"poc_stav", 14, 2};      // opening balance
inline constexpr Field<Decimal> pri_kredit{"pri_kredit", 14, 2};  // receipt
inline constexpr Field<Decimal> vyd_debet{"vyd_debet", 14, 2};    // expense
inline constexpr Field<Decimal> kon_stav{"kon_stav", 14, 2};      // balance after the document
inline constexpr Field<Decimal> kon_stavcm{"kon_stavcm", 14, 2};  // the same in the desk's currency
inline constexpr Tag ID_DOKLAD{"ID_DOKLAD", id_doklad};
// The lines of each desk in date order and by position within the day: a desk's balance is
// its last line, found without walking its history.
inline constexpr Tag SS_UC_DAT{"SS_UC_DAT", subsystem, ucet, datum, p_plat_dne};
inline constexpr FieldInfo fields[] = {id_doklad, cis_doklad, subsystem, ucet,     datum,     p_plat_dne,
                                       poc_stav,  pri_kredit, vyd_debet, kon_stav, kon_stavcm};
inline constexpr Tag tags[] = {ID_DOKLAD, SS_UC_DAT};
inline constexpr TableDef table{"fi_fina", fields, tags, "id_doklad", home::accounting};
}  // namespace fi_fina

// Bank accounts of the ledger, read only.
namespace fi_banky {
inline constexpr Field<Text> ba_ucet{"ba_ucet", 9};    // ledger account of the bank account
inline constexpr Field<Text> ba_mena{"ba_mena", 5};    // its currency, empty for the home currency
inline constexpr Field<Int> id_banka{"id_banka", 11};  // matching account on the company card
inline constexpr Tag BA_UCET{"BA_UCET", trimmed(ba_ucet)};
inline constexpr FieldInfo fields[] = {ba_ucet, ba_mena, id_banka};
inline constexpr Tag tags[] = {BA_UCET};
inline constexpr TableDef table{"fi_banky", fields, tags, {}, home::accounting};
}  // namespace fi_banky

// The balance of each cash desk, the result cursor of the balances query.
namespace qcash {
inline constexpr Field<Text> ucet{"ucet", 10};        // the desk's account, trimmed
inline constexpr Field<Decimal> stav{"stav", 14, 2};  // balance in the desk's currency
inline constexpr Field<Text> mena{"mena", 5};         // currency code, or the home currency symbol
inline constexpr Field<Text> nazev{"nazev", 40};      // desk name, or bank account number and name
inline constexpr Field<Text> ucet_2{"ucet_2", 2};     // the first two characters of the account
}  // namespace qcash

}  // namespace dilna
