// The reload of a stored invoice. Everything is read first and given to the object only when the
// invoice can be loaded whole, so a refusal leaves the object as it was.
#include "accounting/writers/invoice_reload.h"

#include "accounting/registration/eet_registration.h"

#include "accounting/foundation/table_session.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// Loads one stored invoice back into the object: _napln_fa finds the header by id or number, turns
// its rows into item lines and VAT sums, and then fills the inputs, the card data and the EET
// print fields. Finding and reading the rows come first and touch nothing of the object, since a
// refusal is still possible there. After that the steps depend on each other: the card data needs
// the payment method taken from the header, and the repaired VAT breakdown must replace the one
// load_header has just copied. The VAT sums gathered with the lines are used only when the header
// contradicts itself.
struct Breakdown {
  Decimal zak_z, zak_d, sni_z, sni_d, zvl_z, zvl_d, bez_z;
};

// A row's base and VAT by its rate: the zero, reduced, second reduced or standard class.
void add_to_breakdown(Breakdown& b, const std::array<Decimal, 6>& host, const Row& row) {
  // The host's rates sit in fixed places of the array: index 1 is compared as the standard rate, 2
  // as the reduced and 5 as the second reduced. With 21, 12 and 10 there, a row at 10 goes to zvl,
  // one at 12 to sni and one at 21 to zak.
  const Decimal rate = row[fi_radky::dph_proc], base = row[fi_radky::cast_b_d], vat = row[fi_radky::cast_dph];
  if (rate.is_zero()) {
    // A zero-rate row adds its base alone, as this class has no VAT sum.
    b.bez_z += base;
    return;
  }
  // Tested before the reduced class, because a second reduced rate of 10 also lies below 17 and
  // would otherwise land there. When the host's second reduced rate equals its standard rate, the
  // class counts as unused and the row falls through.
  const bool second = rate == host[5] && host[5] != host[1];
  // Rates between 0 and 17 count as reduced even if the host no longer uses them, so old invoices
  // still sort. A reduced rate of 17 or more is recognised only by matching the host's own, say 19
  // beside a standard 21.
  const bool reduced = (rate > Decimal(0) && rate < Decimal(17)) || (rate == host[2] && host[2] != host[1]);
  if (second) {
    b.zvl_z += base, b.zvl_d += vat;
  } else if (reduced) {
    b.sni_z += base, b.sni_d += vat;
  } else {
    b.zak_z += base, b.zak_d += vat;
  }
}

// The mechanic comes from the header and is the same on each line. The purchase price and issue
// slip start empty, since they are stored in a separate cost row that load_rows attaches later.
InvoiceLine line_of(const Row& row, const Row& header) {
  const Decimal quantity = row[fi_radky::mnozstvi], stored_price = row[fi_radky::cena_jed];
  const Decimal base = row[fi_radky::cast_b_d];
  // A stored unit price wins. Without one it is worked out from the base: 100 for a quantity of 4
  // gives 25. A zero quantity would divide by zero, so the base itself becomes the price.
  const Decimal price = !stored_price.is_zero() ? stored_price : quantity.is_zero() ? base : base / quantity;
  return {.kind = RowKindCell::of_text(row[fi_radky::druh_radku]),
          .posting_rule = Text(row[fi_radky::pol_cislo]),
          .name = Text(row[fi_radky::pol_text]),
          .unit = Text(row[fi_radky::tj]),
          .quantity = quantity,
          .unit_price = price,
          .vat_rate = row[fi_radky::dph_proc],
          .plant = Text(row[fi_radky::zavod]),
          .cost_centre = Text(row[fi_radky::stredisko]),
          .job_order = Text(row[fi_radky::zakazka]),
          .account = Text(row[fi_radky::ucet_pol]),
          .kind_code = row[fi_radky::druh_rad],
          .mechanic = header[fi_hlav::uzi_id],
          .purchase_price = Decimal{},
          .issue_slip = Text{},
          .costing_order = Text(row[fi_radky::zakazka]),
          .warehouse = row[fi_radky::sklad],
          .non_tax = text::trim(row[fi_radky::dph_kod]).empty() && row[fi_radky::dph_proc].is_zero(),
          .currency_amount = row[fi_radky::cast_cm],
          .exchange_rate = row[fi_radky::kurz],
          .vat_amount = row[fi_radky::cast_dph]};
}

// What load_rows gathers before the object is touched. The application stays empty when no row
// names one, so _napln_fa can tell that from an id to be copied.
struct Loaded {
  std::vector<InvoiceLine> lines;
  Breakdown sums;
  std::optional<Int> application;
  Text pairing;
};

// The item lines and VAT sums of the rows; nothing when no row makes a line or a cost row comes
// before any item, for such an invoice cannot be shown as its lines.
std::optional<Loaded> load_rows(Context& context, InvoiceState& invoice, const Row& header) {
  Loaded out;
  // A pairing symbol already given in the inputs takes precedence; the rows are asked only when it
  // is blank.
  out.pairing = text::trim(invoice.in._parov_sym.value_or(Text{}));
  for (const Row& row : context.data->table(fi_radky::table.name).find(fi_radky::ID_FAK, header[fi_hlav::id_fak])) {
    const Text kind = text::trim(row[fi_radky::druh_radku]);
    if (kind == row_kind::cost) {
      // A cost row belongs to the item line made last, so the order in which the rows arrive
      // matters. With no line yet there is nothing to attach it to, and the whole load is given
      // up.
      if (out.lines.empty()) return std::nullopt;
      // A further cost row after the same item replaces these values; they are not added up.
      out.lines.back().purchase_price = row[fi_radky::cena_jed];
      out.lines.back().issue_slip = Text(row[fi_radky::pol_text]);
    } else if (kind != row_kind::vat_rounding && kind != row_kind::total_rounding) {
      // Text rows become lines too; just the two rounding kinds and the cost rows do not.
      out.lines.push_back(line_of(row, header));
    }
    // The sums follow a different choice than the lines: a VAT rounding row makes no line but
    // counts here, while a text row makes a line but does not count. Cost rows and total rounding
    // stay out of the VAT breakdown.
    if (kind != row_kind::cost && kind != row_kind::total_rounding && kind != row_kind::text)
      add_to_breakdown(out.sums, context.goTC.ats_dph, row);
    // The last row with a non-zero application decides, whereas for the pairing symbol below the
    // first non-blank one does.
    if (row[fi_radky::id_apl] != 0) out.application = row[fi_radky::id_apl];
    if (out.pairing.empty()) out.pairing = text::trim(row[fi_radky::parov_sym]);
  }
  if (out.lines.empty()) return std::nullopt;
  return out;
}

// The variant's type picks the search: an id goes straight to the id index, a text through the
// number rule shared with the reopening tests.
std::optional<Row> find_header(Context& context, const std::variant<Int, Text>& key) {
  Table& headers = context.data->table(fi_hlav::table.name);
  if (const Int* id = std::get_if<Int>(&key)) return headers.first(fi_hlav::XID_FAK, *id);
  return invoice_of_number(headers, std::get<Text>(key));
}

// The EET print fields of a registered invoice, from the submission the header names; another
// sale's submission may share the document id, since cash documents are registered there too.
void load_eet_fields(Context& context, InvoiceState& invoice, const Row& header) {
  SharedDocumentInputs& in = invoice.in;
  // Emptied before any early return, so that codes of a previously loaded invoice cannot be
  // printed on this one.
  for (std::optional<Text>* f :
       {&in._tisk_eet_rezim, &in._tisk_eet_provoz, &in._tisk_eet_pokladna, &in._tisk_eet_bkp, &in._tisk_eet_kod})
    *f = Text{};
  const Int fiskal = header[fi_hlav::fiskal];
  if (fiskal <= 0) return;  // never registered: nothing to read, and nothing is opened for it
  Table* submissions = open_for_host(context, invoice.common, SessionTable::fi_plat_et);
  if (submissions == nullptr) return;
  std::optional<Row> chosen;
  for (const Row& row : submissions->find(fi_plat_et::ID_DOKLAD, header[fi_hlav::id_fak])) {
    // An exact match with the row the header names ends the search. Otherwise the first submission
    // of this document id, remembered below, is used.
    if (row[fi_plat_et::id_radek] == fiskal) {
      chosen = row;
      break;
    }
    if (!chosen) chosen = row;
  }
  if (chosen) fill_print_fields(in, eet_print_codes(*chosen));
}

void load_header(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, ReloadedInvoice& loaded,
                 const Row& h) {
  InvoiceInputs& in = invoice.in;
  // The host's working date comes first; the computer's local date stands in when the host has set
  // none.
  const Date working = context.goTC.dwkdate.empty() ? context.clock.local_now().date() : context.goTC.dwkdate;
  const bool workshop = context.goTC.apl_id == application::workshop;
  // The workshop application gets the stored dates back, any other gets dates for a new document.
  // With a working date of 17 May, the accounting date becomes 1 May and the other two 17 May. The
  // tax date _dat_zd_pl is taken from the header in both cases.
  in._dat_ucto = workshop ? h[fi_hlav::dat_ucto] : working.first_of_month();
  in._dat_pr_od = workshop ? h[fi_hlav::dat_pr_od] : working;
  in._dat_splat = workshop ? h[fi_hlav::dat_splat] : working;
  in._cast_cel = h[fi_hlav::cast_sum];
  in._id_organk = h[fi_hlav::id_organk];
  in._cislo_fak = h[fi_hlav::id_rady];
  in._id_rady = h[fi_hlav::id_rady];
  in._id_old_fak = h[fi_hlav::storno_id];
  in._fak_text1 = Text(h[fi_hlav::memo_1]), in._fak_text2 = Text(h[fi_hlav::memo_2]);
  in._fak_text3 = Text(h[fi_hlav::memo_3]);
  in._evc_fak = Text(h[fi_hlav::evc_fak]);
  // The first pair spells out std::pair to fix the element type and the bare braces convert to it.
  // A field added here must therefore have the same type as the others, which is why amounts and
  // texts have separate loops.
  for (auto [field, input] : {std::pair{&fi_hlav::dph_zak_z, &in._dph_zak_z},
                              {&fi_hlav::dph_zak_d, &in._dph_zak_d},
                              {&fi_hlav::dph_sni_z, &in._dph_sni_z},
                              {&fi_hlav::dph_sni_d, &in._dph_sni_d},
                              {&fi_hlav::dph_bez_z, &in._dph_bez_z},
                              {&fi_hlav::dph_zvl_z, &in._dph_zvl_z},
                              {&fi_hlav::dph_zvl_d, &in._dph_zvl_d}})
    *input = h[*field];
  for (auto [field, input] : {std::pair{&fi_hlav::cis_fak, &in._cis_fak},
                              {&fi_hlav::objednavka, &in._objednavka},
                              {&fi_hlav::varib_sym, &in._varib_sym},
                              {&fi_hlav::konst_sym, &in._konst_sym},
                              {&fi_hlav::cis_u_plat, &in._cis_u_plat},
                              {&fi_hlav::smer_k_ban, &in._smer_k_ban},
                              {&fi_hlav::banka, &in._banka},
                              {&fi_hlav::zp_platby, &in._zp_platby},
                              {&fi_hlav::zp_doprav, &in._zp_doprav},
                              {&fi_hlav::dan_udaj, &in._dan_udaj},
                              {&fi_hlav::vin_kod, &in._vin_kod},
                              {&fi_hlav::spz_kod, &in._spz_kod},
                              {&fi_hlav::zakazka, &in._zakazka},
                              {&fi_hlav::stredisko, &in._stredisko},
                              {&fi_hlav::typ_fak, &in._typ_fak}})
    *input = Text(h[*field]);
  in._id_organ = h[fi_hlav::id_organ];
  in._dat_zd_pl = h[fi_hlav::dat_zd_pl];
  in._poc_priloh = h[fi_hlav::poc_priloh];
  in._leasing = h[fi_hlav::leasing];
  in._zaok = h[fi_hlav::zaok];
  extra._mena = Text(h[fi_hlav::mena]);
  extra._kurz = h[fi_hlav::kurz];
  extra._jednotka = h[fi_hlav::jednotka];
  extra._cast_kc_z = h[fi_hlav::cast_kc_z];
  extra._druh_za_fa = h[fi_hlav::druh_za_fa];
  // The whole structure is replaced, so no value of an earlier invoice survives in it.
  loaded = {._id_fak = h[fi_hlav::id_fak],
            ._id_rady = h[fi_hlav::id_rady],
            ._druh_fak = h[fi_hlav::druh_fak],
            ._ucet = h[fi_hlav::ucet],
            ._sparovano = h[fi_hlav::sparovano],
            ._zavod = h[fi_hlav::zavod],
            ._storno_text = h[fi_hlav::storno_text],
            ._ucet_pred = h[fi_hlav::ucet_pred],
            ._cast_dane = h[fi_hlav::cast_dane],
            ._cast_sum = h[fi_hlav::cast_sum],
            ._proc_penal = h[fi_hlav::proc_penal],
            ._upominka = h[fi_hlav::upominka],
            ._dph_vyp = h[fi_hlav::dph_vyp],
            ._storno_dr = h[fi_hlav::storno_dr],
            ._zauctovano = h[fi_hlav::zauctovano],
            ._externi = h[fi_hlav::externi]};
}

void load_card(Context& context, InvoiceInputs& in, InvoiceWriterInputs& extra, const Row& h) {
  // Reads the payment method that load_header has put into the inputs, so it must run after it.
  // For any method other than K, or when no card row is found, the card fields in extra keep what
  // they held.
  if (text::trim(in._zp_platby.value_or(Text{})) != "K") return;
  Table* cards = context.data->find(fi_karty::table.name);
  if (cards == nullptr) return;
  // The subsystem is part of the key because the id alone would not tell an issued invoice from a
  // document of another subsystem.
  if (std::optional<Row> card =
          cards->first(fi_karty::ID_FAK, Text(ledger_subsystem::issued_invoices), h[fi_hlav::id_fak])) {
    extra._karta_cis = Text((*card)[fi_karty::karta_cis]);
    extra._karta_druh = Text((*card)[fi_karty::karta_druh]);
    extra._karta_platnost = (*card)[fi_karty::karta_platnost];
  }
}

// A header whose VAT total disagrees with its breakdown takes the rows' breakdown; the repair
// stays pending for the object's next commit of the headers.
void repair_breakdown(Context& context, InvoiceInputs& in, Row header, const Breakdown& b) {
  // Only the three VAT amounts are compared with the header's total, not the bases. With a total
  // of 210 but stored amounts of 200, 0 and 0, all seven fields are replaced by the rows' sums;
  // the total itself stays.
  const Decimal stated = header[fi_hlav::dph_zak_d] + header[fi_hlav::dph_sni_d] + header[fi_hlav::dph_zvl_d];
  if (header[fi_hlav::cast_dane] == stated) return;
  Table& headers = context.data->table(fi_hlav::table.name);
  for (auto [field, value, input] : {std::tuple{&fi_hlav::dph_zak_z, b.zak_z, &in._dph_zak_z},
                                     {&fi_hlav::dph_zak_d, b.zak_d, &in._dph_zak_d},
                                     {&fi_hlav::dph_sni_z, b.sni_z, &in._dph_sni_z},
                                     {&fi_hlav::dph_sni_d, b.sni_d, &in._dph_sni_d},
                                     {&fi_hlav::dph_bez_z, b.bez_z, &in._dph_bez_z},
                                     {&fi_hlav::dph_zvl_z, b.zvl_z, &in._dph_zvl_z},
                                     {&fi_hlav::dph_zvl_d, b.zvl_d, &in._dph_zvl_d}}) {
    // The table and the inputs get the same value, so the object shows what its next commit will
    // store.
    headers.set(header, *field, value);
    *input = value;
  }
}

// Returns false so that a caller can refuse and leave in one statement.
bool refuse_reload(InvoiceState& invoice, Int code, const Text& text) {
  invoice.common.result.refuse(code, text);
  return false;
}

}  // namespace

std::optional<Row> invoice_of_number(const Table& headers, std::string_view number) {
  std::optional<Row> first;
  // One pass is enough: an issued invoice ends it at once, and the first row of another subsystem
  // is held in case none follows. With no row of that number the result is empty.
  for (const Row& row : headers.find(fi_hlav::CIS_FAK, text::trim(number))) {
    if (text::trim(row[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices) return row;
    if (!first) first = row;
  }
  return first;
}

bool _napln_fa(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, ReloadedInvoice& loaded,
               const std::optional<std::variant<Int, Text>>& cis_opr_fa) {
  // At most one of the two pointers is set, and neither when no key was given; the test below
  // relies on this. An id of 0 or a blank number counts as no key.
  const Int* id = cis_opr_fa ? std::get_if<Int>(&*cis_opr_fa) : nullptr;
  const Text* number = cis_opr_fa ? std::get_if<Text>(&*cis_opr_fa) : nullptr;
  if ((id == nullptr || *id == 0) && (number == nullptr || text::trim(*number).empty()))
    return refuse_reload(invoice, reload_code::no_key, context.goLn.PS("NUV1"));
  const std::optional<Row> header = find_header(context, *cis_opr_fa);
  const Text named = id != nullptr ? "Id:" + std::to_string(*id) : text::trim(*number);
  if (!header)
    return refuse_reload(invoice, reload_code::not_found, context.goLn.PS("NUV4") + named + context.goLn.PS("NUV5"));
  // Must precede load_header: it is the last step that can refuse, and up to here neither the
  // inputs nor the lines have changed.
  std::optional<Loaded> rows = load_rows(context, invoice, *header);
  if (!rows)
    return refuse_reload(invoice, reload_code::no_lines,
                         "Fakturu " + text::trim((*header)[fi_hlav::cis_fak]) + " nelze načíst: nemá položky.");
  load_header(context, invoice, extra, loaded, *header);
  load_card(context, invoice.in, extra, *header);
  invoice._polozky = std::move(rows->lines);
  // Rows without an application leave the input as the caller set it.
  if (rows->application) invoice.in._id_aplikace = rows->application;
  invoice.in._parov_sym = rows->pairing;
  load_eet_fields(context, invoice, *header);
  // Runs after load_header, which would otherwise overwrite the repaired inputs with the header's
  // stored breakdown.
  repair_breakdown(context, invoice.in, *header, rows->sums);
  return true;
}

}  // namespace dilna
