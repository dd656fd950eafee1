#pragma once
// Account and cost-centre rules: for one item row being written, its revenue account and cost
// centre, and the values of the cost line that the writer adds for it. The rules read the
// accounting settings and code lists 204 (mechanics and salespersons), 205 (rules by job-order
// series, or by warehouse for vehicles) and 206 (rules by warehouse).
//
// Every rule is a plain function of the row's values, the document's values and the books read
// once per write; it changes only the writer's cost-line values that it is given and returns
// what the stored row gets. Nothing is reported: a rule that finds nothing gives empty values,
// which the posting checks then refuse where an account is required.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "accounting/foundation/code_lists.h"
#include "base/value.h"

namespace dilna {

class Table;

// The switches of the accounting settings (uc_nast) that choose where accounts and centres come
// from. They are read as stored: the writer gives the settings their defaults first.
struct RuleSettings {
  Int vy_vykon_uc = 2;  // labour and surcharge account (invoice: also subcontracting); 1 the mechanic
  Int vy_vykon_st = 2;  // labour and surcharge centre (invoice: also subcontracting); 1 the mechanic
  Int vy_mat_uc = 2;    // material account: 1 stock card, 3 warehouse, 2 or above 3 job-order rules
  Int vy_mat_st = 2;    // material centre: 1 job-order rules, 3 warehouse, 2 or above 3 the mechanic
  Int vy_koo_uc = 2;    // subcontracting account of the cash and internal document; vehicle-sale account
  Int vy_koo_st = 2;    // subcontracting centre of the cash document; vehicle-sale centre
  // Character 4 of ob_dorov_tx: the counter account of material assigned by job-order rules,
  // "A" the rule's stock account, "N" the row's own account first.
  std::string cost_row_switch;

  static RuleSettings from(const Row& uc_nast);
};

// The settings and code lists the rules read, taken once per write.
struct AccountRuleBooks {
  RuleSettings settings;
  CodeList people;      // list 204: mechanics and salespersons
  CodeList rules;       // list 205
  CodeList warehouses;  // list 206
  // The rules of list 205 that the invoice's searches found, by the text of their keys: a
  // search reads nothing but these books, so the same keys find the same rule again.
  mutable std::unordered_map<std::string, std::optional<Row>> invoice_rules_found;
  // The same for the cash document's searches, by the search and the text of its keys.
  mutable std::unordered_map<std::string, std::optional<Row>> cash_rules_found;

  static AccountRuleBooks read(const Table& ci_polo, const Row& uc_nast);
};

// Whether list 205 holds rules keyed by document type (`_ucto_typ`: a one-character hod10) and
// by type and payment form (`_ucto_plat`: a two-character hod10). Fixed for a whole write.
struct DocumentKeySwitches {
  bool _ucto_typ = false;
  bool _ucto_plat = false;
};
DocumentKeySwitches document_key_switches(const CodeList& rules);

// The document's values that the rules read.
struct RuleDocument {
  Int _id_aplikace = 0;
  std::string _zakazka;  // job-order number; its first one or two characters are its series
  std::string _skupina;  // group; empty when the document has none
  std::string typ_fak;   // invoice: typ_fak_I; internal document: _typ_fak
  std::string _zp_platby;
  DocumentKeySwitches keys;
  // Invoice: the type stored in the header (fi_hlav.typ_fak); "I" lets a rule name an internal
  // order's counter account.
  std::string header_type;
  // Internal document: the caller has chosen account and centre in the row (`_interni`).
  bool _interni = false;
  // Vehicle sales.
  std::string _modrada;  // model line of the sold vehicle
  bool _fleet = false;
  Int _fleet_numer = 0;  // 3 dealer, 2 subdealer, 1 fleet, 0 none
};

// The item row's values that the rules read.
struct RuleRow {
  Int kind = 0;                        // item kind (druh_rad)
  Int person = 0;                      // mechanic or salesperson number; 0 when none
  std::string own_account;             // the row's own account; for material the item's stock account
  std::string own_centre;              // the row's own centre (internal document with `_interni`)
  Int warehouse = 0;                   // 0 when none
  std::optional<Int> kategorie_prace;  // labour category of the row's object
};

// The writer's cost-line values, which live for one write: emptied when it starts, read for
// each row's cost line. `nakl_ucet` and `nakl_stred` are emptied after each cost line by the
// writer; `sklad_ucet` carries over from row to row. A rule changes only what it names.
struct CostLine {
  std::string nakl_ucet;   // account of the cost line
  std::string nakl_stred;  // its centre
  std::string sklad_ucet;  // its counter account, the stock account
};

// What the stored row gets. A value left empty (nullopt) is not written: the row keeps what the
// writer stored. Texts are trimmed; storing cuts them to the field widths.
struct RowAccounts {
  std::optional<std::string> ucet_pol;   // revenue account
  std::optional<std::string> stredisko;  // cost centre
  std::optional<std::string> ucet_pom;   // an internal order's counter account; the row becomes "O"
};

// Writes the values that are set into a stored invoice or internal-document row, or a cash row
// (whose rules never name an internal order).
void apply_to_invoice_row(Table& fi_radky, Row& row, const RowAccounts& accounts);
void apply_to_cash_row(Table& fi_polo, Row& row, const RowAccounts& accounts);

// Modes of the invoice's code-list 205 rule (`par_205`): which values the rule found supplies.
enum class Rule205Mode {
  labour_account,          // "VU"
  labour_centre,           // "VS"
  material_account,        // "SU"
  material_centre,         // "SS"
  subcontracting_account,  // "KU"
  subcontracting_centre,   // "KS"
  surcharge_account,       // "DU": account and centre
  surcharge_centre,        // "DS"
};
// The mode a `par_205` text names; none for any other text, which writes nothing.
std::optional<Rule205Mode> rule_205_mode(std::string_view par_205);

// `metod_205` of the invoice: the rule of list 205 that fits the row, searched from the most
// specific to the most general, and the values of `mode` taken from it. `par_kod205` is the
// generic kind code ("1" labour, "2" material) tried when the row's own kind finds nothing.
RowAccounts invoice_rule_205(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                             Rule205Mode mode, std::string_view par_kod205, CostLine& cost);

// `metod_servis` of the invoice: a workshop row (kinds 1 to 8, 50 to 98, 10000 to 29999) of an
// invoice that is not internal, called right after the row is stored. A row of no workshop
// group is left as it is.
RowAccounts invoice_workshop_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                      CostLine& cost);

// `metod_servis` of the cash document: every workshop row, called right after it is stored.
// Its code-list 205 searches use the document keys "F" and "FH" whatever the document's type.
RowAccounts cash_workshop_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                   CostLine& cost);

// `metod_salon` of the invoice: a vehicle-sale row (kinds 11 to 109) of an invoice of the
// new-car application that is not internal.
RowAccounts vehicle_sale_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                  CostLine& cost);

// The internal document's own rules, for every priced row in row order: the branch follows the
// item kind alone, whatever the application. With `_interni` the row's own account and centre
// stand and the cost-line values are not touched.
RowAccounts internal_document_accounts(const AccountRuleBooks& books, const RuleDocument& document, const RuleRow& row,
                                       CostLine& cost);

}  // namespace dilna
