// `precislovat`: the final number of a written cash document put in place of its temporary
// number in every record the write added, then one commit of the document's tables with the
// confirmation of the number; and the writer's end, which maps its failure.
#include <fmt/format.h>

#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/cash_fiscal.h"
#include "accounting/writers/cash_write.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/cash.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The tables of a cash document, committed in this order and discarded together. The invoice
// headers belong here because a cash payment marks its invoice paid: a payment must never be
// stored without that state, nor the state without the payment.
constexpr std::string_view document_tables[] = {"fi_polo", "fi_plat",  "fi_plat_et", "fi_fina", "fi_zaloh",
                                                "uc_hlav", "uc_radky", "fi_parov",   "fi_hlav"};

bool carries(const Text& value, const Text& temporary) { return text::trim(value) == text::trim(temporary); }
bool contains(const Text& value, const Text& temporary) {
  return value.find(text::trim(temporary)) != std::string::npos;
}
Text replaced(const Text& value, const Text& temporary, const Text& final_number) {
  return text::replace_all(value, text::trim(temporary), final_number);
}

void discard(DataSession& session) {
  for (std::string_view alias : document_tables)
    if (Table* table = session.find(alias)) table->revert();
}

struct Renumbering {
  DataSession& session;
  Int id;
  Text temporary;
  Text final_number;
  Int header_row_id = 0;

  Table& table(std::string_view alias) { return session.table(alias); }
};

bool renumber_header(Renumbering& r, Text& type) {
  Table& headers = r.table("fi_plat");
  std::optional<Row> header = headers.first(fi_plat::ID_DOKLAD, r.id);
  if (!header) return false;
  r.header_row_id = (*header)[fi_plat::id_radek];
  type = text::trim((*header)[fi_plat::typ_dok]);
  headers.set(*header, fi_plat::cis_doklad, r.final_number);
  if (text::trim((*header)[fi_plat::evc_dok]).empty()) headers.set(*header, fi_plat::evc_dok, r.final_number);
  return true;
}

bool renumber_rows(Renumbering& r) {
  Table& rows = r.table("fi_polo");
  bool any = false;
  for (Row row : rows.find(fi_polo::ID_FAK, r.id).all()) {
    if (!is_pok(row[fi_polo::subsystem])) continue;
    any = true;
    if (!carries(row[fi_polo::cis_dok], r.temporary)) continue;
    rows.set(row, fi_polo::cis_dok, r.final_number);
    if (contains(row[fi_polo::parov_sym], r.temporary))
      rows.set(row, fi_polo::parov_sym, replaced(row[fi_polo::parov_sym], r.temporary, r.final_number));
  }
  return any;
}

bool renumber_balance_line(Renumbering& r) {
  Table& lines = r.table("fi_fina");
  bool any = false;
  for (Row line : lines.find(fi_fina::ID_DOKLAD, r.id).all()) {
    any = true;
    if (is_pok(line[fi_fina::subsystem]) && carries(line[fi_fina::cis_doklad], r.temporary))
      lines.set(line, fi_fina::cis_doklad, r.final_number);
  }
  return any;
}

// A journal line's text is cut before the temporary number and the final one appended.
Text renumbered_text(const Text& value, const Text& temporary, const Text& final_number) {
  const std::size_t at = value.find(text::trim(temporary));
  return at == std::string::npos ? value : value.substr(0, at) + final_number;
}

void renumber_journal(Renumbering& r) {
  const Row settings = settings_row(r.table("uc_nast"));
  if (settings[uc_nast::ob_kon_exp] != 1 || settings[uc_nast::ob_zauctovani] != 1) return;
  Table* journals = r.session.find("uc_hlav");
  Table* lines = r.session.find("uc_radky");
  if (journals == nullptr || lines == nullptr) return;
  for (Row row : journals->find(uc_hlav::PRVD_SS, r.id, Text("POK")).all())
    if (carries(row[uc_hlav::cis_dok], r.temporary)) journals->set(row, uc_hlav::cis_dok, r.final_number);
  for (Row row : lines->find(uc_radky::PRVD_SS, r.id, Text("POK")).all()) {
    if (!carries(row[uc_radky::cis_dok], r.temporary)) continue;
    lines->set(row, uc_radky::cis_dok, r.final_number);
    if (contains(row[uc_radky::parov_sym], r.temporary))
      lines->set(row, uc_radky::parov_sym, replaced(row[uc_radky::parov_sym], r.temporary, r.final_number));
    lines->set(row, uc_radky::text, renumbered_text(row[uc_radky::text], r.temporary, r.final_number));
  }
}

bool renumber_advance(Renumbering& r) {
  Table& register_rows = r.table("fi_zaloh");
  bool any = false;
  for (Row row : register_rows.find(fi_zaloh::ID_ZAL, r.id).all()) {
    any = true;
    if (!is_pok(row[fi_zaloh::subsystem_zal]) || !carries(row[fi_zaloh::cis_zal], r.temporary)) continue;
    register_rows.set(row, fi_zaloh::cis_zal, r.final_number);
    register_rows.set(row, fi_zaloh::varib_zal, r.final_number);
  }
  return any;
}

// The deposits the document applied, renumbered and linked to the rows that deduct them. Only
// the register rows of cash documents are taken: an invoice with the same id keeps its links.
void link_applied_deposits(Renumbering& r) {
  Table& register_rows = r.table("fi_zaloh");
  Table& rows = r.table("fi_polo");
  std::vector<Row> applied;
  for (Row row : register_rows.find(fi_zaloh::XID_FAK, r.id).all()) {
    if (!is_pok(row[fi_zaloh::subsystem_fak])) continue;
    if (carries(row[fi_zaloh::cis_fak], r.temporary)) {
      register_rows.set(row, fi_zaloh::cis_fak, r.final_number);
      if (carries(row[fi_zaloh::varib_fak], r.temporary)) register_rows.set(row, fi_zaloh::varib_fak, r.final_number);
    }
    applied.push_back(row);
  }
  for (Row& deposit : applied) {
    if (deposit[fi_zaloh::id_radku_fa] >= 1) continue;
    Int link = 999;
    for (Row row : rows.find(fi_polo::ID_FAK, r.id).all()) {
      if (!is_pok(row[fi_polo::subsystem]) || !text::trim(row[fi_polo::pol_cislo]).empty()) continue;
      if (text::trim(row[fi_polo::parov_sym]) != text::trim(deposit[fi_zaloh::cis_zal])) continue;
      if (row[fi_polo::cast_b_d] != -deposit[fi_zaloh::zapocteno]) continue;
      rows.set(row, fi_polo::pol_cislo, Text("u"));
      link = row[fi_polo::id_radek];
      break;
    }
    register_rows.set(deposit, fi_zaloh::id_radku_fa, link);
  }
}

void renumber_payment(Renumbering& r) {
  Table* items = r.session.find("fi_parov");
  if (items == nullptr) return;
  for (Row row : items->find(fi_parov::XID_2, r.header_row_id).all())
    if (is_pok(row[fi_parov::subsystem_2]) && carries(row[fi_parov::doklad_2], r.temporary))
      items->set(row, fi_parov::doklad_2, r.final_number);
}

// Every renumbering step runs; any failure is remembered and stores nothing.
bool renumber(Renumbering& r, CashState& cash) {
  bool ok = true;
  Text type;
  ok &= renumber_header(r, type);
  if (!renumber_rows(r)) {
    ok = false;
    cash.common.result.popischyby = std::string(cash_text::no_rows);
  }
  ok &= renumber_balance_line(r);
  renumber_journal(r);
  if (type == "Z") ok &= renumber_advance(r);
  link_applied_deposits(r);
  if (cash.in._id_uhraditfa.value_or(0) != 0) renumber_payment(r);
  return ok;
}

Date numbering_date(Context& context, CashState& cash) {
  if (cash.in._datum && !cash.in._datum->empty()) return *cash.in._datum;
  if (std::optional<Row> header = context.data->table("fi_plat").first(fi_plat::ID_DOKLAD, cash.common.result.noveID))
    return (*header)[fi_plat::datum];
  return context.clock.local_now().date();
}

}  // namespace

bool precislovat(Context& context, CashState& cash, std::optional<Int> id_NEW_rady) {
  if (!id_NEW_rady) return false;
  DocumentResult& result = cash.common.result;
  DataSession& session = *context.data;
  std::unique_ptr<DocumentNumbering> numbering = context.goTC.DoklRady_Cislovac(session);
  const NumberResult answer = take_number(*numbering, *id_NEW_rady, numbering_date(context, cash));
  const auto fail = [&](bool with_text) {
    if (with_text) {
      result.popischyby = fmt::format("{}; {}", answer.cHlaseni, answer.iVysledek);
      if (!cash.common.tichy_chod)
        context.ui.message_box({.text = result.popischyby,
                                .style = box_style::ok | box_style::stop_icon,
                                .title = context.goLn.PS("NUV2")});
    }
    result.kodchyby = cash_code::numbering_failed;
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    discard(session);
    return false;
  };
  if (!usable_number(answer)) return fail(true);
  if (result.noveID < 1) return fail(false);

  const Text* temporary = result.number_text();
  Renumbering r{.session = session,
                .id = result.noveID,
                .temporary = temporary ? *temporary : Text{},
                .final_number = text::trim(answer.cCisloDokladu)};
  if (!renumber(r, cash)) {
    discard(session);
    return false;
  }
  // The sale is registered under its final number, before the commit; a refusal before sending
  // stores nothing, an unconfirmed submission is stored with the document.
  if (cash.in._eet_gener && !zapis_eet(context, cash) && result.kodchyby >= 300 && result.kodchyby <= 309) {
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    discard(session);
    return false;
  }

  Connections& connections = session.connections();
  const bool own = connections.level() == 0;
  if (own) connections.begin();
  const bool stored = commit_in_order(session, document_tables) && numbering->ulozcisla();
  if (!stored) {
    if (own) {
      connections.rollback();
      discard(session);
    }
    return false;
  }
  result.noveCislo = r.final_number;
  if (own) {
    try {
      connections.end();
    } catch (const Error&) {  // a failed COMMIT rolled everything back
      discard(session);
      return false;
    }
  }
  return true;
}

bool number_and_end(CashWrite& write) {
  DocumentResult& result = write.result();
  const bool stored = precislovat(write.context, write.cash, write.series);
  // The document's transaction has ended (or is the caller's, which keeps the gate itself): the
  // balances are stored, and no other station waits while a receipt prints.
  write.gate.reset();
  write.reads.release();
  if (!stored) {
    // A storno's reversing document keeps the codes of its registration up to 350.
    const bool eet_code = result.kodchyby >= 300 && result.kodchyby <= (write.args.storno ? 350 : 399);
    if (!eet_code) {
      const bool posting_failure = result.kodchyby >= 901 && result.kodchyby <= 919;
      if (result.popischyby.empty() || posting_failure) result.popischyby = std::string(cash_text::not_renumbered);
      result.kodchyby = cash_code::not_stored;
    }
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    return konec_lokal(write.context, write.cash, false);
  }
  // The document is stored: no device or export failure may undo it. The closing save runs
  // whatever they do, and only then does an error they raised reach the host.
  std::exception_ptr error;
  try {
    hand_to_fiscal_device(write);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) error = run_cash_exports(write);
  const bool saved = konec_lokal(write.context, write.cash, true, FailedCommit::keeps_numbers);
  if (error) std::rethrow_exception(error);
  return saved;
}

}  // namespace dilna
