// One routine registers a sale of either document kind: the settings checked, the sale sent
// (again only after a time-out or a broken line), the submission row kept and linked.
#include "accounting/registration/eet_registration.h"
#include "accounting/registration/eet_sale.h"

#include <fmt/format.h>

#include "accounting/foundation/cash_desk_queries.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/eet.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// A fiscal identification code is 39 characters; anything shorter is no confirmation.
constexpr std::size_t fiscal_code_length = 39;

// Writes the code and text into the result and returns false, so that each refusal is a single
// return statement. Unlike the later steps of a registration, it touches no table.
bool refuse(DocumentResult& result, Int code, std::string_view text) {
  result.kodchyby = code;
  result.popischyby = std::string(text);
  return false;
}

// Used only when both security codes are present but the fiscal code is missing or too short. Even
// an accepted result then ends as a missing fiscal code.
Int code_after_sending(int result) {
  switch (result) {
    case eet_result::time_out:
      return eet_code::time_out;
    case eet_result::communication:
      return eet_code::communication;
    case eet_result::certificate:
      return eet_code::certificate;
    default:
      return eet_code::no_fiscal_code;
  }
}

// Follows the same cases as the code above, so the two must be changed together. The default text
// also shows the raw result number, which the returned code does not reveal.
std::string text_after_sending(const EetAnswer& answer) {
  switch (answer.result) {
    case eet_result::time_out:
      return "EET: vypršel čas pro odpověď. " + answer.text;
    case eet_result::communication:
      return "EET: chyba komunikace. " + answer.text;
    case eet_result::certificate:
      return "EET: chyba certifikátu. " + answer.text;
    default:
      return fmt::format("EET nevrátila fiskální kód: {} - {}", answer.result, answer.text);
  }
}

// Sends the sale; repeats only what may pass on another try, up to the settings' attempts.
EetAnswer send(Context& context, EetClient& client, const EetSettings& settings, EetSale& sale) {
  EetAnswer answer;
  // The first try happens whatever the settings say. With attempts set to 3, two time-outs lead to
  // a third try, whose answer is returned even if it fails; with 0 or 1 the sale is sent once.
  for (int attempt = 1;; ++attempt) {
    // Set anew for each try, while the sale time stays the same.
    sale.sending_time = nastav_cas(context.clock);
    answer = client.send(settings, sale);
    const bool may_repeat = answer.result == eet_result::time_out || answer.result == eet_result::communication;
    if (!may_repeat || attempt >= settings.attempts) return answer;
    // From the second try on, the request says that it is a repeat. The caller's request object is
    // changed, since it is passed by reference.
    sale.first_attempt = false;
  }
}

// The submission is committed at once: it stays even when the document's own commit fails,
// because the office has it. Inside a host's transaction it joins that transaction.
void commit_submission(DataSession& session, Table& submissions) {
  Connections& connections = session.connections();
  // Level 0 means that no transaction is open. Only then may this function begin, end or roll back
  // one; otherwise that is left to whoever opened it.
  const bool own = connections.level() == 0;
  try {
    if (own) connections.begin();
    const bool stored = submissions.commit(CommitMode::force);
    if (own) stored ? connections.end() : connections.rollback();
  } catch (const Error&) {  // still pending: it goes with the document's commit
    // The error may have come before the transaction opened or after it closed, so the level is
    // checked before rolling back. The error goes no further, because the sale has already been
    // confirmed.
    if (own && connections.level() > 0) connections.rollback();
  }
}

}  // namespace

// Whatever can be refused beforehand is checked first: the submission table, the client and the
// settings. A sale is thus not sent when there is nowhere to record it. After the answer, the row
// is written and linked before the fiscal code is judged.
bool register_sale(Context& context, SaleToRegister& sale) {
  DocumentResult& result = sale.result;
  Table* submissions = context.data->find(fi_plat_et::table.name);
  if (submissions == nullptr)
    return refuse(result, eet_code::no_table, "Není otevřena tabulka evidence tržeb fi_plat_et.");
  EetClientFactory* factory = context.modules.eet_clients;
  std::unique_ptr<EetClient> client = factory ? factory->create() : nullptr;
  if (!client) return refuse(result, eet_code::no_client, "Nepodařilo se načíst knihovnu objektu EET");
  auto found = eet_settings(context, sale.in, sale.attempts, sale.source);
  if (const EetRefusal* refusal = std::get_if<EetRefusal>(&found)) return refuse(result, refusal->code, refusal->text);
  // A reference into the variant above, which therefore has to live until the end of the function.
  const EetSettings& settings = std::get<EetSettings>(found);

  EetSale request{.tax_number = factory->tax_number(),
                  .proxy = factory->proxy(),
                  .mode = static_cast<int>(sale.in._eet_rezim.value_or(0)),
                  .verification = sale.in._eet_overeni,
                  .first_attempt = sale.in._eet_first,
                  .receipt_number = text::trim(sale.number),
                  .sale_time = nastav_cas(context.clock, LocalTime{sale.sale_time}),
                  .total = sale.total,
                  .breakdown = sale.breakdown};
  const EetAnswer answer = send(context, *client, settings, request);
  // Without both security codes nothing is appended and the header keeps its old link, so the
  // document does not appear as registered.
  if (answer.bkp.empty() || answer.pkp.empty())
    return refuse(result, sale.no_codes,
                  answer.result == eet_result::accepted ? std::string("Nepodařil se vytvořit kód pro evidenci EET")
                                                        : fmt::format("Chyba EET {} - {}", answer.result, answer.text));

  // The row is written even if the fiscal code is missing, because the security codes must be kept
  // and printed in its place.
  Row row = submissions->append();
  submissions->set(row, fi_plat_et::id_doklad, sale.document_id);
  submissions->set(row, fi_plat_et::rezim, Int{request.mode});
  submissions->set(row, fi_plat_et::id_provoz, std::stoll(settings.premises));
  submissions->set(row, fi_plat_et::id_pokl, settings.register_id);
  submissions->set(row, fi_plat_et::dat_trzby, sale.sale_time);
  submissions->set(row, fi_plat_et::fik, answer.fik);
  submissions->set(row, fi_plat_et::bkp, answer.bkp);
  submissions->set(row, fi_plat_et::pkp, answer.pkp);
  submissions->set(row, fi_plat_et::test, Int{sale.in._eet_overeni ? 1 : 0});
  // The new row's id is the link in both directions: the header stores it for later printing, and
  // the host gets it back in the inputs.
  const Int id = row[fi_plat_et::id_radek];
  sale.headers.set(sale.header, sale.fiskal, id);
  sale.in._eet_radek = id;
  fill_print_fields(sale.in, eet_print_codes(row));

  // The fiscal code confirms the sale, whatever warning the office's result adds to it.
  if (text::length(text::trim(answer.fik)) >= fiscal_code_length) {
    // Only a confirmed submission is committed here. An unconfirmed one stays in the table as an
    // uncommitted change when the refusal below is returned.
    commit_submission(*context.data, *submissions);
    return true;
  }
  return refuse(result, code_after_sending(answer.result), text_after_sending(answer));
}

// Builds the printed texts from the stored row alone, so a fresh registration and a later reprint
// give the same result.
EetPrintCodes eet_print_codes(const Row& submission) {
  const std::string fik = text::trim(submission[fi_plat_et::fik]);
  // A submission marked as cancelled prints nothing.
  if (text::at(text::lower(submission[fi_plat_et::fik]), "zrušeno ").has_value()) return {};
  // The prefix marks both codes of a test submission, so that its print cannot pass for a real
  // one.
  const std::string test = submission[fi_plat_et::test] > 0 ? "Test - " : "";
  // A fiscal code of at least 39 characters is printed as the code. If it is empty or, say, 20
  // characters long, the longer security code, pkp, takes its place.
  return {
      ._tisk_eet_bkp = test + text::trim(submission[fi_plat_et::bkp]),
      ._tisk_eet_kod = test + (text::length(fik) >= fiscal_code_length ? fik : text::trim(submission[fi_plat_et::pkp])),
      ._tisk_eet_rezim = submission[fi_plat_et::rezim] == 1 ? "Zjednodušený" : "Běžný",
      ._tisk_eet_provoz = std::to_string(submission[fi_plat_et::id_provoz]),
      ._tisk_eet_pokladna =
          text::trim(submission[fi_plat_et::id_pokl]) + ",  Datum tržby: " + submission[fi_plat_et::dat_trzby].dmy()};
}

// All five fields are overwritten each time. Empty codes therefore clear what an earlier document
// left in the inputs.
void fill_print_fields(SharedDocumentInputs& in, const EetPrintCodes& codes) {
  in._tisk_eet_bkp = codes._tisk_eet_bkp;
  in._tisk_eet_kod = codes._tisk_eet_kod;
  in._tisk_eet_rezim = codes._tisk_eet_rezim;
  in._tisk_eet_provoz = codes._tisk_eet_provoz;
  in._tisk_eet_pokladna = codes._tisk_eet_pokladna;
}

}  // namespace dilna
