#pragma once
// What a loaded job order holds, grouped by subject. Each group says in its type what clearing
// does with it: a `...Reset` group is replaced by a fresh one, a `...Kept` group survives, and
// the identity the host prepares for a new order survives a clearing for a new order only.
//
// Fixed-width texts start padded with blanks to their width; values loaded into them are kept
// as they come and never cut.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounting/foundation/deposit_queries.h"
#include "application/record.h"
#include "base/date.h"
#include "base/decimal.h"
#include "base/text.h"
#include "base/value.h"
#include "host/cards.h"
#include "host/vehicle_module.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/bill_totals.h"

namespace dilna {

// A text of `width` blanks: the empty value of a fixed-width member.
inline Text blanks(std::size_t width) { return Text(width, ' '); }

// ---- Identity.

// What the host prepares for a new order; clearing for an existing order resets it.
struct PreparedIdentity {
  Text dzk_id = blanks(1);  // order kind
  Text tzk_id = blanks(1);  // variant within the kind
  Int z_id = 0;             // orderer
  Int v_id = 0;             // vehicle
  Int f_id = 0;             // payer, when it is not the orderer
  Text zak_dobropis = blanks(8);
  Text zak_stredisko = blanks(6);  // cost centre
  Int zak_akarta = 0;
  Text zak_volne_c10 = blanks(10);
  int zak_vyvoz = 0;  // export: 0 none, 1 or 2 by the variant's flags
};

// ---- Order header.

// One related order: derived slots 1 to 6, then k, l1, l2 and r (the parent).
struct RelatedOrder {
  Text zak_souvis = blanks(8);      // its number
  Text zak_souvis_var = blanks(2);  // the variant the own variant prescribes for it
  int zak_souvis_typ = 0;
  int zak_souvis_dceny = 0;
  Decimal zak_souvis_sleva;
  Text zak_souvis_popis = blanks(40);
  Int zak_czk_id = 0;
  Int zak_id_dokl_rady = 0;
};

namespace related_slot {
inline constexpr int k = 6, l1 = 7, l2 = 8, r = 9;  // slots 1 to 6 are indexes 0 to 5
inline constexpr int count = 10;
}  // namespace related_slot

// The order's discount types (zak_typslevy, and a variant's default vzk_sl_typ).
namespace discount_type {
inline constexpr int none = 0;
inline constexpr int single = 1;         // one percentage for labour and material, or a fixed labour rate
inline constexpr int labour = 2;         // a labour percentage or a fixed labour rate
inline constexpr int material = 3;       // a material percentage
inline constexpr int separate = 4;       // separate labour and material percentages
inline constexpr int shown_value_5 = 5;  // a material value that is only shown
inline constexpr int shown_value_6 = 6;  // the same
inline constexpr int rebate_groups = 7;  // by the customer's rebate groups
}  // namespace discount_type

// Equipment of the order: ticked (0 or 1) and text.
struct EquipmentSlot {
  int ticked = 0;
  Text text;
};

struct OrderHeader {
  Text zak_casprij = blanks(5), zak_casdok = blanks(5);  // times of reception and completion
  Date zak_datprij, zak_datdok, zak_datpv;
  Date zak_datfa, zak_datuk, zak_datukspec, zak_datuzp, zak_datspl;
  DateTime zak_dtdiluk;
  DateTime zak_adattimprv;  // the first date and time, and its two halves
  Date zak_adatprv;
  Text zak_atimprv = "00:00";
  Text zak_pcena = blanks(7), zak_phm = blanks(7);
  Text zak_tach = blanks(6);
  Text zak_pristavil = blanks(15);
  Text zak_technik = blanks(20);
  Text zak_dopln = blanks(20);
  Text zak_stani = blanks(10);
  Text zak_rabsk = blanks(1);
  Text zak_doklad = blanks(15);
  Int zak_id_doklad = 0, zak_id_pokldok = 0;
  Text zak_formauh = blanks(1), zak_formauhpredb = blanks(1);
  int zak_uct_objekt = 0;  // 1 invoice, 2 cash document
  int zak_typ = 0;         // order type
  Text zak_typ_v_rodici = blanks(1);
  int zak_dceny = 1;  // price kind
  int zak_danova = 0;
  int zak_danova_do_ucta = 0;
  int zak_typslevy = discount_type::none;
  Decimal zak_sleva1, zak_sleva2;
  Int zak_idslevy = 0;
  Decimal zak_slevavyk, zak_slevamat;
  Int zak_slevamatsklznac = 999999;
  Int zak_znacka_id = 0;
  Decimal zak_zaloha, zak_zakl_danove_zalohy, zak_zakl_danove_zalohy_1, zak_zakl_danove_zalohy_2, zak_nedanova_zaloha;
  Decimal zak_djm;
  int zak_typdph_djm = 0;
  Int zak_uzi_id_zal = 0, zak_uzi_id_uza = 0;
  Text zak_uzavrel, zak_duza, zak_tuza;
  int zak_vratitdil = 0;
  Int zak_nora = 0;
  int zak_ext = 0;
  int zak_zaokr = 0;
  Text zak_strednazev = blanks(20);
  Int zak_ucet_id = 0;
  Text zak_ucet, zak_iban, zak_swift;
  Text zak_zp_dopr = blanks(30);
  Text zak_stav_mth_p = blanks(10), zak_stav_mth_n = blanks(10), zak_apohon_n = blanks(10);
  Text zak_misto_urc, zak_addblue;
  Text zak_fleet = blanks(20);
  bool zak_uplatnen_qx = false;
  std::array<EquipmentSlot, 20> zak_adopln{};
  Int zak_czk_id = 0;
  Int zak_id_dokl_rady = 0;
  std::array<RelatedOrder, related_slot::count> related{};
};

// Header members that clearing keeps.
struct OrderHeaderKept {
  Text zak_popis;         // name of the variant
  Decimal zak_nakup_mat;  // purchase value of the material, set by the recapitulation
};

// ---- Parties.

struct PartyAddress {
  Text firma1 = blanks(75), firma2 = blanks(75);
  Text ulice1 = blanks(30), ulice2 = blanks(30), misto = blanks(30);
  Text psc = blanks(10);
};

// The five connections of a party, by the card's connection kind.
struct PartyConnections {
  Text telefon = blanks(30), fax = blanks(30), mobil = blanks(30), email = blanks(30), http = blanks(30);
  // The member of a connection kind (10, 20, 30, 40, 50); null for any other kind.
  Text* of_kind(int zs_typ);
};

// The names of a person.
struct PersonNames {
  Text prijmeni = blanks(30), jmeno1 = blanks(30), jmeno2 = blanks(30);
  Text titul1 = blanks(12), titul2 = blanks(12);
  Text oslov = blanks(25);
  Text rc = blanks(11);
  Text cop = blanks(15);
  Date datnar;
};

// The identity a customer card gives a party: its numbers, legal form, code and country.
struct PartyIdentity {
  Text ico = blanks(10);
  Text dic = blanks(14);
  Text fic = blanks(24);
  int pf = 0;  // legal form: 10 natural person, 0 not stated
  Decimal vur;
  Text kod = blanks(15);
  Text stat = blanks(3), stat_kod = blanks(3);
  Text stat_nazev = blanks(64);
};

// What the orderer and the payer have alike: the identity, the names and the connections.
struct Party : PartyIdentity {
  PersonNames names;
  PartyConnections connections;
};

// The orderer, who is also the holder named on the order (z_ members).
struct Orderer : Party {
  PartyAddress h;  // main address
  Text ObjCis = blanks(15);
  Text pozn;
  Text t_Souhl = blanks(1);
  Text drzitel = blanks(30);  // holder's name for the order
  Date pos_dt;
  // Rebate groups (discount policy).
  Text rabsk = blanks(2), rabskm = blanks(2);
  Text rabskpopis = blanks(30), rabskpopism = blanks(30);
  Decimal pevna_sazba, sleva_sazba;
  int RabatovychSkupin = 0;
  int rbtTyp = 0;
  // Statistics, debts and marks.
  Int poc_na = 0;
  Decimal obrat;
  Decimal posplat;  // unpaid receivables past due; -999999999 when the own query failed
  int StavNabid = 0;
  Decimal zur;
  bool SpadaDoKampane = false, NabidkaPoKampani = false, MaPoznVMarketu = false, PostaVraci = false;
};

// The payer who is billed (z_f_ members).
struct Payer : Party {
  Text odberatel = blanks(30);  // payer's name for the order
};

// The order's payment term and bank account (z_splatnost, z_predc, z_cislo, z_bkod, z_bnazev):
// the orderer's, or the separate payer's when there is one.
struct PaymentTerms {
  Int splatnost = 0;  // due days
  Text predc = blanks(4), cislo = blanks(10), bkod = blanks(4), bnazev = blanks(10);
};

// What clearing keeps of the customers: the payer's addresses and the two card flags.
struct CustomersKept {
  PartyAddress fh;  // payer's main address
  PartyAddress fr;  // payer's registration address
  bool z_zakaz_fakturovat = false;
  bool z_uvadet_obe_adresy = false;
};

struct Leasing {
  Int leas_id = 0;
  Text leas_nazev;
};

// ---- Vehicle.

struct Vehicle {
  Text v_vin = blanks(21), v_vin_tisk = blanks(21), v_mot = blanks(21);
  Text v_spz = blanks(10), v_spz_tisk = blanks(10), v_k_barva = blanks(10), v_org = blanks(10), v_kodmod = blanks(10);
  Text v_gar_id = blanks(15);
  Text v_model = blanks(20), v_vyrobce = blanks(20), v_barva = blanks(20);
  Text v_kod = blanks(4), v_kod2 = blanks(4);
  Text v_druh = blanks(2);
  Text v_popis = blanks(60);
  Text v_specif = blanks(35);
  Text v_typ_kar = blanks(15);
  Text v_pozn, v_priste, v_obsah;
  Date v_dat_prod, v_dat_pr, v_pos_dt, v_stk, v_emise, v_dz, v_dat_ro, v_dat_br, v_dat_ch, v_dat_ol;
  Int v_pos_km = 0, v_poc_na = 0;
  Decimal v_obrat;
  Int v_km_pr = 0, v_km_ro = 0, v_int_km = 0, v_int_mm = 0;
  Int v_intro_km = 0, v_intro_mm = 0, v_intbr_mm = 0, v_intch_mm = 0, v_intol_km = 0, v_intol_mm = 0;
  Int v_vlastni = 0, v_znacka_id = 0, v_typslevy = 0;
  Decimal v_slevavyk, v_slevamat;
  Int v_prog = 0, v_rok_v = 0;
  int v_pristav = 1;
};

// Vehicle members that clearing keeps; the vehicle step blanks them before it copies a card.
struct VehicleKept {
  Int v_km_ol = 0;
  Date v_dat_pr1, v_dat_pr2, v_dat_pr3;
  Text v_palivo, v_pohon, v_prevod, v_proved;
};

// ---- Currency and VAT.

// The currency of the bill. Clearing keeps it: the host sets it for orders not yet invoiced.
struct BillCurrency {
  Text me_kod = blanks(3);
  bool me_cizi = false;
  Decimal me_castka;
  Decimal me_kurz = 1, me_jedn = 1;
  Text me_nazev, me_symbol;
  int me_index = 1;
};

// Rates of the order by VAT type 1 to 5 (index 0 unused; types 3 and 4 always 0).
struct OrderVatRates {
  std::array<Decimal, 6> sazba_dph{};
  Decimal sazba_dph1, sazba_dph2, sazba_dph5;
};

// The VAT contained in the bill's rounding; clearing keeps it.
struct RoundingVat {
  Decimal yDPH_ze_zaohrouhleni;
  int iTypDPH_ze_zaokrouhleni = 0;
};

// The EET codes of the billing document. Clearing keeps them: they must survive the reload
// that the bill makes before it prints them.
struct EetCodes {
  Text cEET_kod_1, cEET_kod_2, cEET_rezim, cEET_provoz, cEET_pokladna, cEET_dic;
  bool lEET_dotaz_na_kody = false;  // the host asks for one query
};

// ---- Work members.

// Flags and texts that clearing resets.
struct WorkFlags {
  Text cExFile, cTextNaPrvnimRadku, cVymeneneDily, cPDFFile, cPDFFile_puvdokl, cTextZakazky, cSmlouvaKod, cSmlouvaPopis,
      cZakskup_vs_kody, cZakskup_vs_popisy, cZakskup_vs_popisy_crlf;
  bool lExistujeZakazkaNaVozidlo = false, lNejakaAktivniKampan = false, lStatistikaZakaznika = false,
       lStatistikaVozidla = false, lZakText005 = false, lDjmAutomaticky = false, lSmlouva = false,
       lNedanovaPolozka = false;
  bool lNenactena_zaloha = false;  // the last deposit read failed
  int iNaslednaPece = 0, iPneSeUs_uskladneno = 0, iExistSI007 = 0, iExistUdrun007 = 0, iExistGoodWill007 = 0,
      iExistZadostNV007 = 0, iNahrVuz007 = 0, iPocetZakText = 0, iOdpocZal = 0, iSmlouvaZdroj = 0;
  int PocetZakSkupinProSklad = 0;  // valid rebate groups by warehouse; the list itself is kept
  Date dSmlouvaPlatnost;
};

// What construction sets and clearing keeps.
struct ObjectSwitches {
  bool lZnacka600 = false, lZnacka7 = false, lZnacka400 = false, lZnacka35 = false, lZnacka5 = false,
       lZnacka702 = false, lZnacka16 = false, lFiatBrand = false;
  bool lExistuje_goApp_omeny = false, lExistuje_goApp_oObecneNastaveni = false, lExistuje_goApp_oZakOsna = false;
  Text cEZ_TS_MASK = text::repeat("X", 100);  // picture of telephone numbers
  int iJobs = 0;                              // 1 when jobs are switched on
  int iBuffAozak = 0;                         // buffering of aozak as the last load found it
  Text cTextStornoDobropis, cTabletZakazka_id;
  int iVersion = 103;
};

// Set by the host or by the bill, and kept by clearing.
struct HostSettings {
  bool lc_uhrada = false;  // take the payment form from the host's cursor C_UHRADA
  bool lHromadnaFaktura = false;
  bool lSeekID_Hoxa = false;
  bool lDph_polozkove = false;  // VAT per item
  bool lUsedCmechanici = false;
  bool lTiskneme = false;  // the next load is for printing; the leasing step consumes it
  int iGenXmlFlags = 0;
  Text cDbpsDuvod;
};

// The second-currency display.
struct SecondCurrencyDisplay {
  Text cKurz, cCastka;
};

// Rebate rows and the customer's rebate groups by warehouse: the lists are kept by clearing,
// their counts are reset.
struct RebateRow {
  Text srabats;  // material group; empty for every group
  Decimal shrabsl;
  Decimal shrabrb;
};

// Amounts of one job during a bill run.
struct JobValues {
  Int ajobs_id = 0;
  Decimal prac_posleve, yCelkemPoziceTisk, prac_sleva, prac_sleva_mj, yCenaPaketPozice, yCenaPaketRezervace,
      reze_posleve, yCenaPaketObjednavky, obje_posleve, mate_posleve, mate_sleva, yCenaPaketVydanyMaterial,
      maro_posleve;
  Decimal prac_mj;  // labour in unit "MJ" after discount, which the bill by job splits off
};

// Derived orders of one parent: "C" the parent, "1" to "6" a derived order's slot.
struct DerivedOrder {
  Text czak;
  Text cZnak;
};

// Everything a clearing resets, in one value: clearing assigns a fresh one.
struct OrderReset {
  Text czak = blanks(8);
  Int aozak_id = 0;
  Int v_k_id = 0;  // contact person of the order
  Int kjm_id = 0;  // contact person the bill is made out to
  OrderHeader header;
  Orderer orderer;
  Payer payer;
  PaymentTerms terms;
  Leasing leasing;
  Vehicle vehicle;
  BillTotals totals;
  OrderVatRates vat;
  WorkFlags work;
  std::optional<Record> oZakazka;        // the order record as loaded
  std::optional<VehicleCard> oVozidla;   // the vehicle card
  std::optional<Record> oFleet_400;      // the order's fleet row
  std::optional<Record> oVSV_fiatbrand;  // the order's brand service record
  std::map<Text, JobValues> oJobsVal;    // by job key
  std::vector<Record> oJobs;             // the order's job records
  // Foreign-currency deposits and the mark that their exchange difference was billed.
  std::optional<std::vector<DepositEntry>> aZalohy_CM;
  std::optional<bool> xZalohy_CM;
};

// A clearing status: 0 keeps the identity the host prepared for a new order, 1 resets it.
namespace clear_status {
inline constexpr int new_order = 0;
inline constexpr int existing_order = 1;
}  // namespace clear_status

// The state of one job-order object.
struct JobOrderState {
  PreparedIdentity prepared;
  OrderReset order;
  OrderHeaderKept header_kept;
  CustomersKept customers_kept;
  VehicleKept vehicle_kept;
  BillCurrency currency;
  RoundingVat rounding_vat;
  EetCodes eet;
  ObjectSwitches switches;
  HostSettings host;
  SecondCurrencyDisplay oknm2e;
  Record oVzk;                                      // the variant record, blank when there is none
  std::optional<CustomerCard> oObjednatel;          // the orderer's card
  std::optional<CustomerCard> oKoncovy;             // the payer's card
  std::vector<RebateRow> z_aSleva;                  // rebate rows; valid: order.orderer.RabatovychSkupin
  std::vector<CardRebateGroup> ZakSkupinaProSklad;  // valid: order.work.PocetZakSkupinProSklad
  std::vector<DerivedOrder> oOdvozeneZakazky;
  Text cSezPozZakazka = blanks(8);
  Text cSkupina;
  // The extra order records of brands 702 and 007: none until first needed.
  std::optional<Record> oZak_702, oZak_007;
  BillState bill;  // what the last bill run left
};

// The key of a job in the per-job amounts: its id right-aligned in 10 characters.
Text job_key(Int job_id);

// Clears the members (vyprazdneni) without the table work of the brand records.
void clear_order_state(JobOrderState& state, int status);

// Joins (true) or splits (false) the first date and time of the order.
void set_zak_adattimprv(OrderHeader& header, bool join);

// The VAT rate that applies to a VAT type on the loaded order.
Decimal urci_sazbu_dph(const JobOrderState& state, int vat_type);

// How the lines of the bill and the documents turn a VAT type into the class they are summed
// in. Types 3 and 4 carry no VAT, 2 and 5 their own rates, any other type the standard rate;
// the kinds of line differ only in what of the order they heed.
struct VatClassRule {
  bool taxed_orders_only;  // no VAT unless the order is taxed and not an export
  bool none_on_export;     // no VAT on an export order
  bool equal_rates_merge;  // type 2 counts as standard while the two rates are equal
};
namespace vat_class_rule {
inline constexpr VatClassRule item_line{true, false, true};        // positions, material, cash item VAT
inline constexpr VatClassRule surcharge{false, false, false};      // the small-material surcharge
inline constexpr VatClassRule financial_item{false, true, false};  // the order's financial items
}  // namespace vat_class_rule
VatClass vat_class_of(const JobOrderState& state, Int vat_type, const VatClassRule& rule);
// The rate of a class: the rate of VAT type 1, 2 or 5 on the order; 0 for no VAT.
Decimal class_rate(const JobOrderState& state, VatClass vat_class);

// Adds an amount to one member of a job's amounts, creating them at 0 first.
void joby_zapocitej_hodnotu(JobOrderState& state, Int job_id, Decimal JobValues::*member, const Decimal& amount);

}  // namespace dilna

namespace dilna {
// The text of a value, or the empty text for any other kind.
inline Text text_of(const Value& value) { return value.is<Text>() ? value.get<Text>() : Text(); }
}  // namespace dilna
