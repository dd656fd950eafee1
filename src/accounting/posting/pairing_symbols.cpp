/*
 * Gives a pairing symbol to the rows that have none, through rules tried in a fixed order where
 * the first match wins. Each public function hands fill the profile of its document class; fill
 * asks symbol_of row by row and writes the answer through the document. Only the invoice also
 * passes sources, which bring in the rules of invoice_case ahead of the job order.
 */
#include "accounting/posting/pairing_symbols.h"

#include <optional>

#include "accounting/foundation/settings_defaults.h"
#include "base/text.h"
#include "schema/invoices.h"

namespace dilna {

namespace {

// How the three classes differ.
struct PairingProfile {
  Int last_material_kind = 98;                // material kinds end at 98, or 99 in the internal document
  bool new_car_kinds = false;                 // kinds 11 to 17 pair like material (invoice)
  bool header_account_excluded = false;       // the row's job order is not used on the header account
  bool counter_skips_subcontracting = false;  // kinds 3 and 4 never pair by their counter account
};

std::string first_filled(std::initializer_list<std::string> values) {
  for (const std::string& v : values)
    if (!v.empty()) return v;
  return {};
}

// Cases of the invoice that come before the job order: supplier invoices, vehicle, kind 17.
std::optional<std::string> invoice_case(const PostingBooks& books, const DocumentHeader& h, const DocumentRow& r,
                                        const InvoicePairing& s) {
  const PostingSettings& set = books.settings;
  const Int k = r.druh_rad;
  const bool cost = r.druh_radku == row_kind::cost;
  const bool other_application = s.id_aplikace != application::workshop && s.id_aplikace != application::new_cars;
  // Each rule has its own switch and they are tried in turn: a cost row of kind 12 with
  // car_sale_pairing off can still take the source through other_application_pairing.
  auto supplier = [&](const std::string& source) -> std::optional<std::string> {
    if (!cost || source.empty()) return std::nullopt;
    if (is_material_kind(k) && set.on(settings_switch::material_pairing)) return source;
    if (k >= 11 && k <= 13 && set.on(settings_switch::car_sale_pairing)) return source;
    if (other_application && set.on(settings_switch::other_application_pairing)) return source;
    return std::nullopt;
  };
  // Kinds 18 and 19 are outside new_car, so they get this far only on an open-item account or as a
  // material kind.
  const bool vehicle = cost && k >= 11 && k <= 19 && !h.vin_kod.empty() && set.bit(settings_bit::vehicle_pairing);
  // The supplier invoice of material, the vehicle, the other supplier-invoice rules, and the
  // caller's symbol under the same rules, in this order.
  if (cost && !s.dod_faktura.empty() && is_material_kind(k) && set.on(settings_switch::material_pairing))
    return s.dod_faktura;
  // Comes before the supplier rules, so a row that also meets car_sale_pairing gets the last six
  // characters of vin_kod, not dod_faktura, unless the material rule above has taken it.
  if (vehicle) return text::right(h.vin_kod, 6);
  if (auto found = supplier(s.dod_faktura)) return found;
  if (auto found = supplier(s.parov_sym)) return found;
  // Not limited to cost rows. The switch decides first; without it kind 17 takes vin_kod whole,
  // then the header's job order.
  if (k == 17 && set.on(settings_switch::kind_17_pairing)) return h.number;
  if (k == 17 && !h.vin_kod.empty()) return h.vin_kod;
  if (k == 17 && !h.zakazka.empty()) return h.zakazka;
  return std::nullopt;
}

std::optional<std::string> symbol_of(const PostingBooks& books, const PairingProfile& p, const DocumentHeader& h,
                                     const DocumentRow& r, const InvoicePairing* invoice) {
  const bool open_item = books.chart.open_item(r.ucet_pol);
  const bool new_car = p.new_car_kinds && r.druh_rad >= 11 && r.druh_rad <= 17;
  if (open_item || is_material_kind(r.druh_rad, p.last_material_kind) || new_car) {
    if (invoice)
      if (auto s = invoice_case(books, h, r, *invoice)) return s;
    // On an unusable account the row's zakazka and kalkul_vz are passed over: a row on 311000 with
    // zakazka Z1 gets h.number.
    const bool usable_account = !text::starts_with(r.ucet_pol, "31") && !text::starts_with(r.ucet_pol, "32") &&
                                !(p.header_account_excluded && r.ucet_pol == h.ucet);
    if (usable_account && !r.zakazka.empty()) return r.zakazka;
    if (usable_account && !r.kalkul_vz.empty()) return r.kalkul_vz;
    return h.number;
  }
  const bool subcontracting = item_kind::subcontracting(r.druh_rad);
  // Reached only when the row's own account and kind gave no reason to pair; the invoice rules are
  // not asked here.
  if (!r.ucet_pom.empty() && !(p.counter_skips_subcontracting && subcontracting) && books.chart.open_item(r.ucet_pom))
    return first_filled({r.zakazka, r.kalkul_vz, h.number});
  return std::nullopt;
}

void fill(const PostingBooks& books, PostedDocument& doc, const PairingProfile& p, const InvoicePairing* invoice) {
  for (DocumentRow& r : doc.rows) {
    if (!r.parov_sym.empty()) continue;
    if (auto symbol = symbol_of(books, p, doc.header, r, invoice)) doc.set_row_pairing(r, text::trim(*symbol));
  }
}

}  // namespace

void fill_invoice_pairing(const PostingBooks& books, PostedDocument& doc, const InvoicePairing& sources) {
  fill(books, doc, {.new_car_kinds = true, .header_account_excluded = true, .counter_skips_subcontracting = true},
       &sources);
}

// The default profile excludes nothing, so a row on the header account may still pair by its job
// order.
void fill_cash_pairing(const PostingBooks& books, PostedDocument& doc) { fill(books, doc, {}, nullptr); }

void fill_internal_pairing(const PostingBooks& books, PostedDocument& doc) {
  fill(books, doc, {.last_material_kind = 99, .header_account_excluded = true}, nullptr);
}

}  // namespace dilna
