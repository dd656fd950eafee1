#pragma once
// Code lists, the item catalogue and the currency list.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Code lists: rows of every list, by list number and code.
namespace ci_polo {
inline constexpr Field<Int> cislo_ci{"cislo_ci", 11};   // number of the list
inline constexpr Field<Text> cislo_po{"cislo_po", 20};  // code
inline constexpr Field<Text> nazev_po{"nazev_po", 60};  // name
inline constexpr Field<Text> popis{"popis", 100};       // description
inline constexpr Field<Text> hod1{"hod1", 60};          // text values, meaning per list
inline constexpr Field<Text> hod2{"hod2", 60};
inline constexpr Field<Text> hod3{"hod3", 60};
inline constexpr Field<Text> hod4{"hod4", 60};
inline constexpr Field<Text> hod5{"hod5", 60};
inline constexpr Field<Text> hod6{"hod6", 60};
inline constexpr Field<Text> hod7{"hod7", 60};
inline constexpr Field<Text> hod8{"hod8", 60};
inline constexpr Field<Text> hod9{"hod9", 60};
inline constexpr Field<Text> hod10{"hod10", 60};
inline constexpr Field<Text> hod11{"hod11", 60};
inline constexpr Field<Text> hod12{"hod12", 60};
inline constexpr Field<Text> hod13{"hod13", 60};
inline constexpr Tag CI_PO{"CI_PO", as_text(cislo_ci), trimmed(cislo_po)};
inline constexpr FieldInfo fields[] = {cislo_ci, cislo_po, nazev_po, popis, hod1,  hod2,  hod3,  hod4, hod5,
                                       hod6,     hod7,     hod8,     hod9,  hod10, hod11, hod12, hod13};
inline constexpr Tag tags[] = {CI_PO};
inline constexpr TableDef table{"ci_polo", fields, tags, {}, home::accounting};
}  // namespace ci_polo

// List numbers of ci_polo.
namespace code_list {
inline constexpr Int plants = 1;
inline constexpr Int cost_centres = 2;
inline constexpr Int vat_rates = 12;
inline constexpr Int vat_codes = 13;
inline constexpr Int cash_desks = 101;
inline constexpr Int cash_classifications = 106;
inline constexpr Int receivable_kinds = 201;
inline constexpr Int application_settings = 202;  // application and operation to kind, desk and VAT codes
inline constexpr Int payment_forms = 203;
inline constexpr Int receivable_kind_settings = 210;  // plant, centre and EET settings per kind
inline constexpr Int contract_types = 230;
inline constexpr Int customer_accounts = 850;
}  // namespace code_list

// Snapshots of code list 13 (VAT codes) made when a document's tables open.
namespace xxcis_13 {
using ci_polo::cislo_po;
using ci_polo::hod1;  // rate
using ci_polo::hod2;  // VAT account
using ci_polo::hod3;
using ci_polo::nazev_po;
inline constexpr Tag CISLO_PO{"CISLO_PO", cislo_po};
inline constexpr FieldInfo fields[] = {cislo_po, nazev_po, hod1, hod2, hod3};
inline constexpr Tag tags[] = {CISLO_PO};
inline constexpr TableDef table{"xxCis_13", fields, tags};
}  // namespace xxcis_13

namespace xxxcis_13 {
using namespace xxcis_13;
inline constexpr TableDef table{"xxxCis_13", xxcis_13::fields, xxcis_13::tags};
}  // namespace xxxcis_13

// Item catalogue; the advance items "9996" to "9999" always exist.
namespace polozky {
inline constexpr Field<Text> cis_polo{"cis_polo", 15};        // item number, searched by its numeric value
inline constexpr Field<Text> naz_polo{"naz_polo", 40};        // name
inline constexpr Field<Text> ucet_polo{"ucet_polo", 9};       // account
inline constexpr Field<Text> ucet_dph{"ucet_dph", 9};         // VAT account
inline constexpr Field<Decimal> dph_proc{"dph_proc", 12, 2};  // VAT rate
inline constexpr Field<Text> zavod_polo{"zavod_polo", 1};     // plant
inline constexpr Field<Text> stred_polo{"stred_polo", 7};     // cost centre
inline constexpr Tag CIS_POLO{"CIS_POLO", numeric_value(cis_polo)};
inline constexpr FieldInfo fields[] = {cis_polo, naz_polo, ucet_polo, ucet_dph, dph_proc, zavod_polo, stred_polo};
inline constexpr Tag tags[] = {CIS_POLO};
inline constexpr TableDef table{"polozky", fields, tags, {}, home::accounting};
}  // namespace polozky

// Words of the amounts in words: nine records, the n-th holding the words of the digit n.
namespace castky {
inline constexpr Field<Text> jedn{"jedn", 20};  // units: n
inline constexpr Field<Text> desa{"desa", 20};  // teens: 10 + n
inline constexpr Field<Text> desi{"desi", 20};  // tens: 10 × n
inline constexpr Field<Text> sta{"sta", 20};    // hundreds: 100 × n
inline constexpr Field<Text> tisi{"tisi", 30};  // n thousand
inline constexpr Field<Text> tisa{"tisa", 30};  // 10 + n thousand
inline constexpr Field<Text> mili{"mili", 30};  // n million
inline constexpr Field<Text> mila{"mila", 30};  // 10 + n million
inline constexpr FieldInfo fields[] = {jedn, desa, desi, sta, tisi, tisa, mili, mila};
inline constexpr TableDef table{"castky", fields, {}, {}, {TableRoot::company_data, "nuvelw\\free\\"}};
}  // namespace castky

// Currency list of the company's shared free folder.
namespace csmeny_f {
inline constexpr Field<Text> me_kod{"me_kod", 5};  // currency code
inline constexpr Field<Text> me_symbol{"me_symbol", 5};
inline constexpr Field<Text> me_nazev{"me_nazev", 30};      // name
inline constexpr Field<Int> me_ord{"me_ord", 11};           // order
inline constexpr Field<Int> me_jedn{"me_jedn", 4};          // units the rate refers to
inline constexpr Field<Decimal> me_kurz{"me_kurz", 10, 4};  // rate
inline constexpr FieldInfo fields[] = {me_kod, me_symbol, me_nazev, me_ord, me_jedn, me_kurz};
inline constexpr TableDef table{"csmeny_f", fields, {}, {}, home::company_free};
}  // namespace csmeny_f

}  // namespace dilna
