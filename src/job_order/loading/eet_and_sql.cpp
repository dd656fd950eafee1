// The SQL preload of the order's rows and the query of the billing document's EET codes.
#include <fmt/format.h>

#include "application/app_serw.h"
#include "host/failure_paths.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/ledger.h"
#include "schema/stock.h"
#include "tables/data_session.h"

namespace dilna {

namespace {

// Selects the order's rows of the tables that lie on the SQL server; false with the SQL
// support's message when it answers with an error.
bool select_from_server(JobOrder& order, const Text& tcCzak, const Text& tcCzakR, std::string& error) {
  SqlSupport* sql = order.context.goTC.oSql_support;
  if (sql == nullptr) fail(error_number::unknown_member, "Neznámý člen OSQL_SUPPORT.");
  DataSession& session = *order.context.data;
  const bool archive = order.active && order.active->lArchiv().value_or(false);
  const Text tables[] = {Text(archive ? _aotext::table.name : aotext::table.name),
                         Text(archive ? _aopozic::table.name : aopozice::table.name),
                         Text(archive ? _skarty::table.name : skarty::table.name)};
  for (std::size_t i = 0; i < 3; ++i) {
    const int where = sql->_is_sql("1," + tables[i], session);
    if (where == SqlSupport::failed) {
      error = sql->cErrorMessage();
      return false;
    }
    if (where != 1) continue;
    SqlRequest request{.cTable = tables[i], .cIndexy = "ALL"};
    if (i == 0) {
      request.cKey = "CZAK";
      request.cValue = tcCzak;
    } else if (text::trim(tcCzakR).empty()) {
      // The numbers travel as bound values, never inside the condition's text.
      request.cWhere = "czak = ?";
      request.bound = {Value(tcCzak)};
    } else {
      request.cWhere = "czak = ? OR czak = ?";
      request.bound = {Value(tcCzak), Value(tcCzakR)};
    }
    if (sql->_select(request, session) == SqlSupport::failed) {
      error = sql->cErrorMessage();
      return false;
    }
  }
  return true;
}

}  // namespace

bool nacti_data_sql(JobOrder& order, const Text& tcCzak, const Text& tcCzakR, std::string& error) {
  // Only an installation whose host knows the SQL switch keeps order data on a server.
  if (!order.context.goTC.xSQL_on) return true;
  try {
    // The SQL support is outside code: an exception of its own is a failure of the run too.
    return as_run_time_error([&] { return select_from_server(order, tcCzak, tcCzakR, error); });
  } catch (const Error& e) {
    // A failure of the run itself, not an answer of the SQL support: recorded, and told to
    // the caller with where it happened.
    constexpr std::string_view procedure = "nacti_data_sql";
    ErrorHandler& handler = order.context.goEr;
    DialogSuppressed quiet(handler);
    handler.Handle("cuszakazka", e.number(), procedure, e.line(), order.context.data_session_id, e.what());
    error = fmt::format("P: {}\r\nL: {}\r\nE: {}\r\nM: {}", procedure, e.line(), e.number(), e.what());
    return false;
  }
}

void eet_dotaz_na_kody(JobOrder& order) {
  EetCodes& eet = order.s.eet;
  if (!eet.lEET_dotaz_na_kody) return;
  eet.lEET_dotaz_na_kody = false;
  const OrderHeader& h = order.s.order.header;
  if (h.zak_datfa.empty() || (h.zak_uct_objekt != 1 && h.zak_uct_objekt != 2)) return;
  Context& context = order.context;
  try {
    EetComponents* components = context.modules.eet;
    if (components == nullptr) throw Error(1733, "get_eet");
    EetPrintCodes codes;
    std::string warning;
    const bool found = as_run_time_error([&] {
      return components->get_EET(h.zak_doklad,
                                 h.zak_uct_objekt == 1 ? ledger_subsystem::issued_invoices : ledger_subsystem::cash,
                                 codes, warning);
    });
    if (!found) throw Error(1098, "Metoda get_eet() hlásí neúspěch: " + warning);
    EetCodes fresh = eet;
    fresh.cEET_kod_1 = codes._tisk_eet_bkp;
    fresh.cEET_kod_2 = codes._tisk_eet_kod;
    fresh.cEET_rezim = codes._tisk_eet_rezim;
    fresh.cEET_provoz = codes._tisk_eet_provoz;
    fresh.cEET_pokladna = codes._tisk_eet_pokladna;
    if (const auto own = text::at(fresh.cEET_kod_2, "Vlastní DIČ")) {
      fresh.cEET_dic = text::mid(fresh.cEET_kod_2, *own);
      fresh.cEET_kod_2 = text::left(fresh.cEET_kod_2, *own);
    }
    eet = fresh;
  } catch (const Error& e) {
    context.goEr.oException = e;
    handle_quietly(context.goEr, "cuszakazka", e, context.data_session_id);
  }
}

}  // namespace dilna
