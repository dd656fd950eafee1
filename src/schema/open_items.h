#pragma once
// Open items with their payments, and the deposit register with its applications. The rows of
// one item (one deposit) ordered by date carry the running open (free) amount in `castka`.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace fi_parov {
inline constexpr Field<Int> id_radek{"id_radek", 11};        // row id, assigned on append
inline constexpr Field<Text> ucet{"ucet", 9};                // the document's receivable account
inline constexpr Field<Text> strana{"strana", 1};            // side: M debit
inline constexpr Field<Int> id_doklad_1{"id_doklad_1", 11};  // the document that opens the item
inline constexpr Field<Text> subsystem_1{"subsystem_1", 3};
inline constexpr Field<Text> doklad_1{"doklad_1", 20};
inline constexpr Field<Date> datum_1{"datum_1"};  // its issue date
inline constexpr Field<Text> varib_sym{"varib_sym", 15};
inline constexpr Field<Decimal> castka{"castka", 12, 2};  // still open before this row's payment
inline constexpr Field<Decimal> castkacm{"castkacm", 12, 2};
inline constexpr Field<Decimal> splaceno{"splaceno", 12, 2};  // amount this row pays
inline constexpr Field<Decimal> splacenocm{"splacenocm", 12, 2};
inline constexpr Field<Date> datum_2{"datum_2"};             // date of the payment
inline constexpr Field<Int> id_doklad_2{"id_doklad_2", 11};  // the paying document
inline constexpr Field<Text> subsystem_2{"subsystem_2", 3};
inline constexpr Field<Text> doklad_2{"doklad_2", 20};
inline constexpr Field<Int> cis_rad_plat{"cis_rad_plat", 11};  // order of the paying cash document in its day
inline constexpr Field<Text> poznamka_1{"poznamka_1", 80};
inline constexpr Field<Int> cislo_radku{"cislo_radku", 11};

inline constexpr Tag XID_1{"XID_1", id_doklad_1};
inline constexpr Tag XID_2{"XID_2", id_doklad_2};
inline constexpr Tag ID_SS_1{"ID_SS_1", subsystem_1, as_text(id_doklad_1)};
inline constexpr Tag DATUM_2{"DATUM_2", datum_2};

inline constexpr FieldInfo fields[] = {
    id_radek, ucet,       strana,  id_doklad_1, subsystem_1, doklad_1, datum_1,      varib_sym,  castka,     castkacm,
    splaceno, splacenocm, datum_2, id_doklad_2, subsystem_2, doklad_2, cis_rad_plat, poznamka_1, cislo_radku};
inline constexpr Tag tags[] = {XID_1, XID_2, ID_SS_1, DATUM_2};
inline constexpr TableDef table{"fi_parov", fields, tags, "id_radek", home::accounting};
}  // namespace fi_parov

namespace fi_zaloh {
inline constexpr Field<Int> id_radek{"id_radek", 11};  // row id, assigned on append
inline constexpr Field<Text> ucet{"ucet", 9};          // deposit account
inline constexpr Field<Text> strana{"strana", 1};      // side: D
inline constexpr Field<Int> id_zal{"id_zal", 11};      // the deposit document
inline constexpr Field<Text> subsystem_zal{"subsystem_zal", 3};
inline constexpr Field<Text> cis_zal{"cis_zal", 20};
inline constexpr Field<Text> varib_zal{"varib_zal", 15};
inline constexpr Field<Date> datum_zal{"datum_zal"};
inline constexpr Field<Decimal> castka{"castka", 12, 2};  // still free before this row's application
inline constexpr Field<Decimal> castka_cm{"castka_cm", 12, 2};
inline constexpr Field<Decimal> zapocteno{"zapocteno", 12, 2};  // amount applied by this row
inline constexpr Field<Decimal> zapocteno_cm{"zapocteno_cm", 12, 2};
inline constexpr Field<Int> id_fak{"id_fak", 11};  // the invoice that applied it
inline constexpr Field<Text> cis_fak{"cis_fak", 20};
inline constexpr Field<Text> subsystem_fak{"subsystem_fak", 3};
inline constexpr Field<Text> varib_fak{"varib_fak", 15};
inline constexpr Field<Date> datum_fak{"datum_fak"};
inline constexpr Field<Int> id_radku_fa{"id_radku_fa", 11};  // the invoice row that applied it
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr Field<DateTime> uzi_dat{"uzi_dat"};

inline constexpr Tag ID_ZAL{"ID_ZAL", id_zal};
inline constexpr Tag XID_FAK{"XID_FAK", id_fak};
inline constexpr Tag DAT_FAK{"DAT_FAK", datum_fak};

inline constexpr FieldInfo fields[] = {
    id_radek,  ucet,         strana, id_zal,  cis_zal,       subsystem_zal, varib_zal, datum_zal,   castka, castka_cm,
    zapocteno, zapocteno_cm, id_fak, cis_fak, subsystem_fak, varib_fak,     datum_fak, id_radku_fa, uzi_id, uzi_dat};
inline constexpr Tag tags[] = {ID_ZAL, XID_FAK, DAT_FAK};
inline constexpr TableDef table{"fi_zaloh", fields, tags, "id_radek", home::accounting};
}  // namespace fi_zaloh

// The result cursor of the deposit query: the deposits of one customer with their state.
namespace cstav_zaloh {
inline constexpr Field<Date> dat_vys{"dat_vys"};
inline constexpr Field<Text> cis_dok{"cis_dok", 20};
inline constexpr Field<Int> id_dok{"id_dok", 11};
inline constexpr Field<Decimal> cast_zakl{"cast_zakl", 14, 2};
inline constexpr Field<Decimal> cast_dane{"cast_dane", 14, 2};
inline constexpr Field<Decimal> cast_sdph{"cast_sdph", 14, 2};
inline constexpr Field<Text> naz_organ{"naz_organ", 40};
inline constexpr Field<Int> id_organ{"id_organ", 11};
inline constexpr Field<Text> subsystem{"subsystem", 3};
inline constexpr Field<Int> id_apl{"id_apl", 11};
inline constexpr Field<Text> kalkul_vz{"kalkul_vz", 20};
inline constexpr Field<Decimal> uhrazeno{"uhrazeno", 14, 2};
inline constexpr Field<Date> dat_uhrady{"dat_uhrady"};
inline constexpr Field<Text> platba{"platba", 3};
inline constexpr Field<Int> storno_id{"storno_id", 11};
inline constexpr Field<DateTime> uzi_dat{"uzi_dat"};
inline constexpr Field<Decimal> cast_cm{"cast_cm", 14, 2};
inline constexpr Field<Text> mena{"mena", 3};
inline constexpr Field<Decimal> kurz{"kurz", 14, 2};
inline constexpr Field<Int> jednotka{"jednotka", 11};
inline constexpr Field<Text> dan_udaj{"dan_udaj", 1};
inline constexpr Field<Text> zp_platby{"zp_platby", 1};
inline constexpr Field<Text> typ_fak{"typ_fak", 1};
inline constexpr Field<Text> sparovano{"sparovano", 1};
inline constexpr Field<Date> dat_zd_pl{"dat_zd_pl"};
inline constexpr Field<Text> pol_text{"pol_text", 70};
inline constexpr Field<Int> dph_vyp{"dph_vyp", 11};
inline constexpr Field<Decimal> dph_proc{"dph_proc", 5, 2};
inline constexpr Field<Int> uzi_id{"uzi_id", 11};
inline constexpr FieldInfo fields[] = {
    dat_vys,   cis_dok,   id_dok,     cast_zakl, cast_dane, cast_sdph, naz_organ, id_organ, subsystem, id_apl,
    kalkul_vz, uhrazeno,  dat_uhrady, platba,    storno_id, uzi_dat,   cast_cm,   mena,     kurz,      jednotka,
    dan_udaj,  zp_platby, typ_fak,    sparovano, dat_zd_pl, pol_text,  dph_vyp,   dph_proc, uzi_id};
}  // namespace cstav_zaloh

}  // namespace dilna
