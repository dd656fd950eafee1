// `test_certifikatu`: a verification submission with a desk's settings, which stores nothing.
#include <fmt/format.h>

#include <random>

#include "accounting/foundation/cash_desk_queries.h"
#include "accounting/registration/eet_registration.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// Fills in the code and text of the result and repeats the text as the host's warning. It returns
// false in every case, so a caller can end with it in one return statement.
bool fail(InvoiceState& invoice, Int code, std::string_view text) {
  DocumentResult& result = invoice.common.result;
  result.kodchyby = code;
  result.popischyby = std::string(text);
  invoice.in._warning = result.popischyby;
  return false;
}

// A test submission's document id: "T/" and eight random digits, so the office never takes it
// for a receipt.
std::string test_document_id() {
  std::random_device source;
  // Both bounds are inclusive, so a digit can also be a leading zero and the id is ten characters
  // long every time.
  std::uniform_int_distribution<int> digit(0, 9);
  std::string id = "T/";
  for (int i = 0; i < 8; ++i) id += static_cast<char>('0' + digit(source));
  return id;
}

}  // namespace

bool test_certifikatu(Context& context, InvoiceState& invoice, const std::optional<Text>& cis_pokladny) {
  DocumentResult& result = invoice.common.result;
  std::string desk = text::trim(cis_pokladny.value_or(Text{}));
  // A missing, blank or shorter desk code falls back to desk 211, so the settings lookup below
  // gets at least three characters.
  if (text::length(desk) < 3) desk = "211";
  result.popischyby = "Test certifikátu";
  result.kodchyby = 0;
  EetClientFactory* factory = context.modules.eet_clients;
  // A client exists only if there was a factory to create it, so once the null check has passed,
  // the factory may be used without another test.
  std::unique_ptr<EetClient> client = factory ? factory->create() : nullptr;
  if (!client) return fail(invoice, eet_code::no_client, "Nepodařilo se načíst knihovnu objektu EET");
  // The pointer may be null here. It goes to the settings lookup as it is and decides below which
  // refusal text the user sees.
  const Table* lists = context.data->find(ci_polo::table.name);
  auto found = eet_settings(context, invoice.in, invoice.in._eet_opakovat,
                            {.code_lists = lists, .list = 101, .code = desk, .checks_device = false});
  if (const EetRefusal* refusal = std::get_if<EetRefusal>(&found)) {
    // Without the code list the properties were the only chance.
    if (lists == nullptr && refusal->code == eet_code::not_set_up)
      return fail(invoice, eet_code::expense, "Není otevřen číselník nastavení EET");
    return fail(invoice, refusal->code, refusal->text);
  }
  const EetSettings& settings = std::get<EetSettings>(found);
  // The sale is the smallest complete request: a total of 1 with no breakdown, flagged as
  // verification. Its sale time is taken ten seconds before the local clock.
  EetSale sale{.tax_number = factory->tax_number(),
               .proxy = factory->proxy(),
               .mode = static_cast<int>(invoice.in._eet_rezim.value_or(0)),
               .verification = true,
               .first_attempt = true,
               .receipt_number = test_document_id(),
               .sale_time = nastav_cas(context.clock, LocalTime{context.clock.local_now().plus_seconds(-10)}),
               .total = Decimal(1)};
  sale.sending_time = nastav_cas(context.clock);
  // One try only: the attempts in the settings are not used here, so a time-out is reported
  // straight away.
  const EetAnswer answer = client->send(settings, sale);
  if (answer.bkp.empty() || answer.pkp.empty())
    return fail(invoice, eet_code::no_security_codes,
                answer.result == eet_result::accepted ? std::string("Nepodařil se vytvořit kód pro evidenci EET")
                                                      : fmt::format("Chyba EET {} - {}", answer.result, answer.text));
  // True means that both security codes came back. The result may still be other than accepted, so
  // its code and text are handed on unchanged.
  result.kodchyby = answer.result;
  result.popischyby = answer.text;
  invoice.in._warning = answer.text;
  return true;
}

}  // namespace dilna
