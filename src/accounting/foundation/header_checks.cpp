#include "accounting/foundation/header_checks.h"
#include "accounting/foundation/closed_months.h"

#include <functional>
#include <optional>
#include <string>

#include "accounting/foundation/code_lists.h"
#include "base/text.h"
#include "host/context.h"
#include "host/numbering.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

struct Refusal {
  Int code;
  std::string text;
};
using Check = std::optional<Refusal>;

Check refuse(Int code, std::string text) { return Refusal{code, std::move(text)}; }

const Table& session_table(const Context& context, SessionTable t) { return context.data->table(alias_of(t)); }

bool matches(const std::optional<Text>& value, std::string_view literal) {
  return value && text::starts_with(text::trim(*value), literal);
}

// Under strict checks a document dated in or before the last closed month is refused;
// otherwise its accounting month is the first day of its date's month.
bool in_closed_month(const Context& context, const DocumentCommon& document, std::string_view subsystem,
                     const Date& date) {
  if (!document.kontrol) return false;
  const std::optional<Date> closed = last_closed_month(session_table(context, SessionTable::stav_sys), subsystem);
  return closed && date.first_of_month() <= *closed;
}

// Runs the checks in order; the first refusal ends them and is reported.
bool run_checks(DocumentResult& result, std::initializer_list<std::function<Check()>> checks) {
  for (const auto& check : checks)
    if (Check refusal = check()) {
      result.refuse(refusal->code, refusal->text);
      return false;
    }
  return true;
}

// ---- The invoice.

struct InvoiceCheck {
  Context& context;
  InvoiceState& invoice;
  DocumentNumbering& numbering;
  InvoiceInputs& in = invoice.in;
  // The receivable kind's row of list 201, when one was looked up.
  std::optional<Row> receivable_kind;

  std::string nuv(std::string_view key) const { return context.goLn.PS(key); }
  bool strict() const { return invoice.common.kontrol; }

  Check tax_flag() {
    if (!in._dan_udaj) {
      if (strict()) return refuse(header_code::no_tax_flag, nuv("NUV13"));
      in._dan_udaj = "D";
    }
    if (!matches(in._dan_udaj, "D") && !matches(in._dan_udaj, "N") && !matches(in._dan_udaj, "I"))
      return refuse(header_code::unknown_tax_flag, nuv("NUV14"));
    return {};
  }

  Check dates() {
    if (!in._dat_pr_od || in._dat_pr_od->empty()) return refuse(header_code::no_issue_date, nuv("NUV50"));
    const bool tax_document = matches(in._dan_udaj, "D");
    // An empty tax date would give an empty accounting month.
    if (tax_document && (!in._dat_zd_pl || in._dat_zd_pl->empty()))
      return refuse(header_code::no_tax_date, nuv("NUV16"));
    const Date& date = tax_document ? *in._dat_zd_pl : *in._dat_pr_od;
    if (in_closed_month(context, invoice.common, ledger_subsystem::issued_invoices, date))
      return tax_document ? refuse(header_code::closed_month, nuv("NUV16"))
                          : refuse(header_code::closed_month_issue, nuv("NUV17"));
    in._dat_ucto = date.first_of_month();
    return {};
  }

  Check series() {
    if (!in._cislo_fak) return refuse(header_code::no_series, nuv("NUV18"));
    NumberResult answer;
    numbering.CisloDokladu(*in._cislo_fak, number_request::test, answer);
    if (answer.iVysledek != 1)
      return refuse(header_code::series_refused, answer.cHlaseni + "; " + std::to_string(answer.iVysledek) + "; " +
                                                     std::to_string(*in._cislo_fak) + nuv("NUV20"));
    return {};
  }

  Check application() {
    if (!in._id_aplikace) {
      if (!in._interni) return refuse(header_code::no_application, nuv("NUV21"));
      in._id_aplikace = 0;
    }
    if (!in._id_operace && !in._interni) return refuse(header_code::no_operation, nuv("NUV22"));
    if (!strict() || in._interni) return {};
    const Table& code_lists = session_table(context, SessionTable::ci_polo);
    const ApplicationKey key{.application = *in._id_aplikace,
                             .operation = in._id_operace.value_or(0),
                             .job_order = in._zakazka.value_or(Text{}),
                             .customer_group = in._skup_zak.value_or(Text{}),
                             .cost_centre = in._stredisko.value_or(Text{})};
    const std::optional<Row> settings =
        search_application_rows(code_lists, key, receivable_kind_steps(key, in._fleet, in._fleet_numer.value_or(0)));
    if (!settings) {
      constexpr ApplicationRowStep application_alone{.operation = false};
      if (search_application_rows(code_lists, key, {&application_alone, 1})) return {};
      return refuse(header_code::no_application_row, nuv("NUV23") + std::to_string(key.application) + nuv("NUV26") +
                                                         std::to_string(key.operation) + nuv("NUV25"));
    }
    const Text kind = (*settings)[ci_polo::hod2];
    receivable_kind = code_list_row(code_lists, code_list::receivable_kinds, kind);
    if (!receivable_kind)
      return refuse(header_code::no_receivable_kind, nuv("NUV27") + text::trim(kind) + nuv("NUV28"));
    return {};
  }

  Check customer() {
    if (!in._id_organ) return refuse(header_code::no_customer, nuv("NUV29"));
    // Without a receivable kind looked up there is no constant symbol to take.
    if (!in._konst_sym) in._konst_sym = receivable_kind ? text::trim((*receivable_kind)[ci_polo::hod3]) : Text{};
    return {};
  }

  Check payment_method() {
    if (!in._zp_platby) {
      if (strict()) return refuse(header_code::no_payment_method, nuv("NUV33"));
      in._zp_platby = "P";
      return {};
    }
    if (strict() && !matches(in._zp_platby, "N") &&
        !code_list_row(session_table(context, SessionTable::ci_polo), code_list::payment_forms, *in._zp_platby))
      return refuse(header_code::unknown_payment_method, nuv("NUV34"));
    return {};
  }

  Check vat_mode() {
    if (!in._druh_vyp_dph) in._druh_vyp_dph = 0;
    if (!known_vat_mode(*in._druh_vyp_dph))
      return refuse(header_code::unknown_vat_mode, std::string(header_text::unknown_vat_mode));
    return {};
  }

  Check leasing() {
    if (in._leasing.value_or(0) != 0 && in._id_organk.value_or(0) == 0)
      return refuse(header_code::leasing_without_recipient, std::string(header_text::leasing_without_recipient));
    return {};
  }
};

// ---- The cash document.

struct CashCheck {
  Context& context;
  CashState& cash;
  CashInputs& in = cash.in;

  bool pays_invoice() const { return in._id_uhraditfa.value_or(0) != 0; }

  Check vat_mode() {
    if (!in._druh_vyp_dph) in._druh_vyp_dph = 0;
    if (!known_vat_mode(*in._druh_vyp_dph))
      return refuse(header_code::unknown_vat_mode, std::string(header_text::unknown_vat_mode));
    return {};
  }

  // A cash payment of an issued invoice must be a non-tax document of a known total, the invoice
  // must have an open item, and paying more than its unpaid rest needs the user's consent.
  Check invoice_payment() {
    if (!pays_invoice()) return {};
    if (!matches(in._dan_udaj, "N"))
      return refuse(header_code::payment_not_non_tax, std::string(header_text::payment_not_non_tax));
    if (!in._cast_cel) return refuse(header_code::cash_no_total, std::string(header_text::cash_no_total));
    const Int invoice_id = *in._id_uhraditfa;
    std::optional<Row> latest;
    for (const Row& row : session_table(context, SessionTable::fi_parov).find(fi_parov::XID_1, invoice_id))
      if (text::starts_with(text::trim(row[fi_parov::subsystem_1]), ledger_subsystem::issued_invoices) &&
          (!latest || row[fi_parov::datum_2] > (*latest)[fi_parov::datum_2]))
        latest = row;
    if (!latest)
      return refuse(header_code::payment_invoice_missing,
                    "Nenalezena faktura s ID [" + std::to_string(invoice_id) + "] pro hotovostní úhradu.");
    // A fully paid invoice has no remainder row: the unpaid rest is what its latest row left open.
    const Decimal unpaid = (*latest)[fi_parov::castka] - (*latest)[fi_parov::splaceno];
    if (in._cast_cel->abs() > unpaid.abs() && !user_confirms_overpayment())
      return refuse(header_code::payment_not_confirmed, std::string(header_text::payment_not_confirmed));
    return {};
  }

  bool user_confirms_overpayment() {
    const int answer = context.ui.message_box({.text = std::string(header_text::payment_question),
                                               .style = box_style::yes_no | box_style::question_icon,
                                               .title = std::string(header_text::payment_question_title)});
    return answer == box_answer::yes;
  }

  Check date() {
    if (!in._datum || in._datum->empty())
      return refuse(header_code::cash_no_date, std::string(header_text::cash_no_date));
    if (in_closed_month(context, cash.common, ledger_subsystem::cash, *in._datum))
      return refuse(header_code::cash_closed_month, std::string(header_text::cash_closed_month));
    in._dat_ucto = in._datum->first_of_month();
    return {};
  }

  Check caller() {
    if (!in._id_aplikace) return refuse(header_code::no_application, std::string(header_text::cash_no_application));
    if (!in._id_operace) return refuse(header_code::no_operation, std::string(header_text::cash_no_operation));
    return {};
  }

  Check kind() {
    if (!in._druh_platby) return refuse(header_code::cash_no_kind, std::string(header_text::cash_no_kind));
    if (!matches(in._druh_platby, "P") && !matches(in._druh_platby, "V"))
      return refuse(header_code::cash_unknown_kind, std::string(header_text::cash_unknown_kind));
    return {};
  }

  Check total() {
    if (!in._cast_cel) return refuse(header_code::cash_no_total, std::string(header_text::cash_no_total));
    in._cast_cel = in._cast_cel->money();
    return {};
  }

  Check tax_flag() {
    if (!in._dan_udaj && cash.common.kontrol)
      return refuse(header_code::no_tax_flag, std::string(header_text::cash_no_tax_flag));
    return {};
  }

  // A non-tax document carries its whole total as zero-rate base.
  void settle_tax_flag() {
    const Decimal total = in._cast_cel.value_or(Decimal());
    if (!in._dan_udaj) in._dan_udaj = in._dph_bez_z.value_or(Decimal()) == total ? "N" : "D";
    if (matches(in._dan_udaj, "N") && in._dph_bez_z.value_or(Decimal()) != total) in._dph_bez_z = total;
  }
};

}  // namespace

bool known_vat_mode(Int mode) { return mode == -2 || mode == -1 || mode == 0 || mode == 1 || mode == 5 || mode == 6; }

bool poc_kont_hlav(Context& context, InvoiceState& invoice, DocumentNumbering& numbering) {
  InvoiceCheck c{context, invoice, numbering};
  return run_checks(invoice.common.result,
                    {[&] { return c.tax_flag(); }, [&] { return c.dates(); }, [&] { return c.series(); },
                     [&] { return c.application(); }, [&] { return c.customer(); }, [&] { return c.payment_method(); },
                     [&] { return c.vat_mode(); }, [&] { return c.leasing(); }});
}

bool poc_kont_hlav(Context& context, CashState& cash) {
  CashCheck c{context, cash};
  const bool passed =
      run_checks(cash.common.result, {[&] { return c.vat_mode(); }, [&] { return c.invoice_payment(); },
                                      [&] { return c.date(); }, [&] { return c.caller(); }, [&] { return c.kind(); },
                                      [&] { return c.total(); }, [&] { return c.tax_flag(); }});
  if (passed) c.settle_tax_flag();
  return passed;
}

}  // namespace dilna
