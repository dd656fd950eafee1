#include "accounting/foundation/input_defaults.h"

#include <array>
#include <initializer_list>

#include "accounting/foundation/code_lists.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

template <class T>
void default_to(std::optional<T>& input, const T& value) {
  if (!input) input = value;
}

void default_all(std::initializer_list<std::optional<Text>*> inputs, const Text& value) {
  for (std::optional<Text>* input : inputs) default_to(*input, value);
}
void default_all(std::initializer_list<std::optional<Int>*> inputs, Int value) {
  for (std::optional<Int>* input : inputs) default_to(*input, value);
}
void default_all(std::initializer_list<std::optional<Decimal>*> inputs) {
  for (std::optional<Decimal>* input : inputs) default_to(*input, Decimal());
}

void default_in_range(std::optional<Int>& input, Int low, Int high, Int fallback) {
  if (!input || *input < low || *input > high) input = fallback;
}

const Text one_space = " ";

// What both copies set alike: the VAT rounding inputs, the results, the total rounding, the
// stated VAT breakdown and the EET fields.
void shared_defaults(const Context& context, SharedDocumentInputs& in, DocumentResult& result) {
  default_in_range(in._zaok_dph, vat_decimals_halves, 2, context.goTC.idph_desm);
  default_in_range(in._zp_zaok_dph, vat_rounding::up, vat_rounding::arithmetic, context.goTC.idph_zaok);
  result.kodchyby = result_code::ok;
  result.noveID = 0;
  default_all({&in._skupina, &in._skup_zak, &in._fak_text1, &in._org, &in._typ_kont, &in._zakazka, &in._objednavka,
               &in._varib_sym, &in._poznamka, &in._warning, &in._eet_certifikat, &in._eet_heslo, &in._eet_pokladna,
               &in._eet_provozovna, &in._tisk_eet_bkp, &in._tisk_eet_kod, &in._tisk_eet_provoz, &in._tisk_eet_pokladna},
              Text{});
  default_to(in._tisk_eet_rezim, Text("Běžný"));
  default_all({&in._k_id, &in._kk_id, &in._eet_rezim, &in._eet_radek}, 0);
  default_total_rounding(in._zaok);
  default_all({&in._dph_zak_z, &in._dph_zak_d, &in._dph_sni_z, &in._dph_sni_d, &in._dph_zvl_z, &in._dph_zvl_d,
               &in._dph_bez_z, &in._dph_zak_baz, &in._dph_sni_baz, &in._dph_zvl_baz, &in._dph_zak_cruch});
  in._eet_first = true;
}

bool starts_with_any(std::string_view value, std::initializer_list<std::string_view> literals) {
  for (std::string_view literal : literals)
    if (text::starts_with(value, literal)) return true;
  return false;
}

// `typ_fak_I` keeps an internal invoice's "I"; every later rule sees such an invoice as "F".
void settle_invoice_type(InvoiceInputs& in) {
  default_to(in._typ_fak, Text("F"));
  const Text type = text::trim(*in._typ_fak);
  in.typ_fak_I = starts_with_any(type, {"F", "Z", "P", "R", "I"}) ? *in._typ_fak : Text("F");
  if (!starts_with_any(type, {"F", "Z", "P", "R"})) in._typ_fak = "F";
}

void settle_foreign_kind(InvoiceInputs& in) {
  default_to(in._typ_zah_fak, Text{});
  if (!starts_with_any(*in._typ_zah_fak, {"EU", "OST", "TUZ"})) in._typ_zah_fak = Text{};
}

constexpr std::array invoice_tables{SessionTable::stav_sys, SessionTable::ci_polo,  SessionTable::csmeny_f,
                                    SessionTable::uc_osno,  SessionTable::uc_nast,  SessionTable::fi_zaloh,
                                    SessionTable::polozky,  SessionTable::fi_karty, SessionTable::fi_parov,
                                    SessionTable::uc_hlav,  SessionTable::uc_radky, SessionTable::fi_hlav,
                                    SessionTable::fi_radky};

bool invoice_tables_open(const DataSession& data) {
  for (SessionTable t : invoice_tables)
    if (!data.is_open(alias_of(t))) return false;
  return true;
}

// Which kinds of account rules code list 205 holds: by invoice type (a one-letter `hod10`) and by
// invoice type and payment method (two letters).
void probe_account_rules(const Table& code_lists, InvoiceInputs& in) {
  in._ucto_typ = false;
  in._ucto_plat = false;
  for (const Row& row : code_list_rows(code_lists, account_rules_list)) {
    const std::size_t length = text::length(text::trim(row[ci_polo::hod10]));
    if (length == 1) in._ucto_typ = true;
    if (length == 2) in._ucto_plat = true;
  }
}

void invoice_only_defaults(const Context& context, InvoiceInputs& in) {
  default_in_range(in._zp_vyp_dph, vat_method::from_net, vat_method::slovak_coefficient, context.goTC.idph_tcal);
  default_all({&in._parov_sym,   &in._evc_fak,     &in._cislo_vydej,
               &in._modrada,     &in._fleet_cislo, &in._objcis,
               &in._zp_doprav,   &in._dod_faktura, &in._poznamka_dobropis,
               &in._vin_kod,     &in._spz_kod,     &in._hromadna,
               &in._memo_1,      &in._memo_2,      &in._memo_3,
               &in._stred_odber, &in._typ_vozu,    &in._obj_vozu,
               &in._schval_cis,  &in._pristavil,   &in._fak_text2,
               &in._fak_text3,   &in._eet_url,     &in._eet_dic_zast,
               &in._cis_pokladny},
              Text{});
  default_all({&in._cis_u_plat, &in._smer_k_ban, &in._banka}, one_space);
  default_all({&in._id_old_fak, &in._id_rad_vydej, &in._fleet_numer, &in._vuz_id, &in._majetek, &in._id_organk,
               &in._poc_priloh, &in._dod_list, &in._leasing, &in._zaok_zalohy, &in._id_vozu, &in._stav_km,
               &in._eet_cerp_urcen, &in._eet_cerp_zuctov},
              0);
  default_all({&in._id_provozovny, &in._eet_opakovat}, 1);
  default_to(in._eet_timeout, Int{3000});
  default_all({&in._zalohy_cel, &in._cast_cel});
  default_to(in._id_ws_partnera, Int{0});
  for (std::optional<Date>* date : {&in._dat_prijat, &in._dat_uzav, &in._zak_pred_dat}) default_to(*date, Date{});
  in._uhrada = "N";
  settle_invoice_type(in);
  settle_foreign_kind(in);
  default_to(in._id_aplikace, Int{context.goTC.apl_id});
  default_protocol_file(context, in);
}

}  // namespace

void default_protocol_file(const Context& context, InvoiceInputs& in) {
  if (in._protokol > 0 && text::length(text::trim(in._protokol_file)) < 3)
    in._protokol_file = context.goTC.cfn_dblsystemservice + "NuvelLibsF.txt";
}

bool pocat_kontrol(Context& context, InvoiceState& invoice) {
  InvoiceInputs& in = invoice.in;
  DocumentResult& result = invoice.common.result;
  if (!in._stredisko || text::trim(*in._stredisko) == "0") in._stredisko = one_space;
  shared_defaults(context, in, result);
  invoice_only_defaults(context, in);
  DataSession& data = *context.data;
  if (!invoice_tables_open(data)) {
    result.refuse(result_code::not_stored, input_defaults_text::tables_missing);
    return false;
  }
  // The host's rate table always holds a number at the second reduced position, so the refusal
  // for a missing one cannot arise here.
  probe_account_rules(data.table(alias_of(SessionTable::ci_polo)), in);
  data.select(alias_of(SessionTable::fi_hlav));
  return true;
}

bool pocat_kontrol(Context& context, CashState& cash) {
  CashInputs& in = cash.in;
  default_to(in._stredisko, one_space);
  default_to(in._id_uhraditfa, Int{0});
  default_all({&in._zarazeni, &in._pokladna_cis, &in._evc_dok, &in._konst_sym, &in._ucel, &in._smer_k_ban}, Text{});
  shared_defaults(context, in, cash.common.result);
  default_to(in._id_aplikace, Int{0});
  default_to(in._dph_proc, Int{0});
  default_to(in._eet_timeout, Int{5000});
  default_all({&in._zaok_zalohy, &in._castka_karta, &in._castka_poukaz, &in._castka_sek, &in._castka_strav});
  default_to(in._typ_dok, Text("F"));
  if (!starts_with_any(text::trim(*in._typ_dok), {"F", "Z"})) in._typ_dok = "F";
  return true;
}

void default_total_rounding(std::optional<Int>& zaok) {
  default_to(zaok, total_rounding::hellers);
  if (*zaok > total_rounding::five_hellers) zaok = total_rounding::crowns;
}

}  // namespace dilna
