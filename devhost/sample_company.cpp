/*
 * Builds a whole installation of invented data in one pass: tables are created under aliases
 * starting with `i_`, helper functions fill them through those aliases or the returned references,
 * and a last loop commits them before the session is closed. The same technical context that gives
 * the table paths here can be filled separately for a host that runs on the finished installation.
 * Rows refer to each other by literal ids and codes, across helpers and also across files, and
 * nothing here checks these links, so a changed id must be followed to each place that uses it.
 */
#include "devhost/sample_company.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "devhost/batch_tables.h"
#include "devhost/host_tables.h"
#include "devhost/language_texts.h"
#include "devhost/sample_rows.h"
#include "devhost/sample_settings.h"
#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "schema/all.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// Writes one list: the first value of a row is its code, the second its name, and further ones go
// to `hod1` to `hod5` in order. The row {"FV", name, "311000"} thus puts 311000 into `hod1`. A row
// with fewer than two values throws from `at`.
void code_list(Table& table, Int list, std::initializer_list<std::vector<Text>> rows) {
  for (const std::vector<Text>& r : rows) {
    Row row = table.append();
    table.set(row, ci_polo::cislo_ci, list);
    table.set(row, ci_polo::cislo_po, r.at(0));
    table.set(row, ci_polo::nazev_po, r.at(1));
    static constexpr const char* hods[] = {"hod1", "hod2", "hod3", "hod4", "hod5"};
    // Column i - 2 takes value i, so the third value lands in `hod1` and the seventh in `hod5`;
    // anything after that is ignored. Columns without a value are not set.
    for (std::size_t i = 2; i < r.size() && i - 2 < 5; ++i) table.set_value(row, hods[i - 2], Value(r[i]));
  }
}

// Every account that the code lists and the accounting settings below name has its row here, from
// 211000 for the cash desk to 648000 in the settings. An account newly used there needs a row here
// as well.
void chart_of_accounts(Table& t) {
  struct Account {
    const char* number;
    const char* centre;  // "S": lines need a cost centre
    // Goes to the `saldo` column; "S" stands at 311000, 314000, 321000 and 324000 and at no other
    // account.
    const char* open_items;
  };
  static constexpr Account accounts[] = {
      {"211000", "", ""},  {"211100", "", ""},  {"221000", "", ""},  {"311000", "", "S"}, {"314000", "", "S"},
      {"321000", "", "S"}, {"324000", "", "S"}, {"343021", "", ""},  {"343012", "", ""},  {"343000", "", ""},
      {"395000", "", ""},  {"501000", "S", ""}, {"504000", "S", ""}, {"518000", "S", ""}, {"548000", "S", ""},
      {"568000", "S", ""}, {"602000", "S", ""}, {"602100", "S", ""}, {"604000", "S", ""}, {"648000", "S", ""},
  };
  for (const Account& a : accounts)
    add(t, {{"cislo_uc", Text(a.number)}, {"strediskovy", Text(a.centre)}, {"saldo", Text(a.open_items)}});
}

// All lists share one table and are told apart by the list number in `cislo_ci`, so a code need
// only be unique within its list: "21" is an item of list 12 and again of list 13. Several lists
// name codes of others, which makes renumbering an item a change in more than one place.
void code_lists(Table& t) {
  // Plants are one character wide; a row without one is posted under plant "1".
  code_list(t, 1, {{"1", "Autoservis Kolín"}, {"2", "Pobočka Kutná Hora"}});
  // Centres 100, 200 and 300 come back as values in lists 204, 205 and 206.
  code_list(t, 2,
            {{"100", "Mechanická dílna"},
             {"200", "Karosárna a lakovna"},
             {"300", "Sklad náhradních dílů"},
             {"900", "Správa"}});
  // The admitted VAT rates: each code is a rate.
  code_list(t, 12, {{"21", "Základní sazba"}, {"12", "Snížená sazba"}, {"0", "Osvobozeno"}});
  // The two values after the name are the rate, which must be one that list 12 admits, and the tax
  // account: code 21 leads to 343021. The zero rate has an empty account, as it yields no tax to
  // post.
  code_list(t, 13,
            {{"21", "DPH 21 % na výstupu", "21", "343021"},
             {"12", "DPH 12 % na výstupu", "12", "343012"},
             {"0", "Plnění bez DPH", "0", ""}});
  // The value is the account of each receivable kind. Kind ZF uses 324000, the same deposit
  // account that list 202 and the accounting settings name, so the three must change together.
  code_list(t, 201, {{"FV", "Faktura vydaná za servis", "311000"}, {"ZF", "Zálohová faktura", "324000"}});
  // The workshop's operation 0: receivable kind FV, VAT codes 21 (basic), 12 (reduced), 0 (exempt),
  // deposits received on 324000.
  add(t, {{"cislo_ci", Int{202}},
          {"cislo_po", Text("106")},
          {"nazev_po", Text("Servis: faktura, pokladna a DPH")},
          {"hod1", Text("0")},
          {"hod2", Text("FV")},
          {"hod4", Text("21")},
          {"hod5", Text("12")},
          {"hod7", Text("324000")},
          {"hod8", Text("0")}});
  // Written field by field because `hod1` and the name stay blank here, while `code_list` asks for
  // a name and fills from `hod1` onwards. List 202 above also needs `add`, since its `hod7` and
  // `hod8` lie beyond the columns that `code_list` reaches.
  add(t, {{"cislo_ci", Int{210}}, {"cislo_po", Text("FV")}, {"hod2", Text("1")}, {"hod3", Text("100")}});
  code_list(t, 203, {{"H", "Hotově"}, {"P", "Převodem"}, {"K", "Platební kartou"}, {"D", "Dobírkou"}});
  // A desk's code is also its account in the chart. 211000 must stay equal to `sample_desk`, under
  // which the deposit receipt is written. The value after the name is the currency, left empty for
  // the crown desk.
  code_list(t, 101, {{"211000", "Pokladna Kolín", ""}, {"211100", "Pokladna EUR", "EUR"}});
  // Code 101 is the mechanic that `append_labour` and `append_part` put on their rows, so it must
  // stay in this list.
  code_list(t, 204,
            {{"101", "Petr Novotný, mechanik", "100"},
             {"102", "Tomáš Krejčí, mechanik", "100"},
             {"201", "Lukáš Beneš, klempíř", "200"},
             {"301", "Eva Marková, přijímací technik", "300"}});
  // Revenue of workshop orders "Z" by item kind: labour on 602000, material on 604000.
  code_list(t, 205,
            {{"Z", "Práce servisu", "1", "100", "602000"},
             {"Z", "Materiál servisu", "2", "100", "604000"},
             {"K", "Práce karosárny", "1", "200", "602100"}});
  code_list(t, 206,
            {{"01", "Sklad dílů", "604000", "300", "504000"}, {"02", "Sklad olejů", "604000", "300", "504000"}});
}

// Adds the single settings row. The accounts in it are texts that must exist in
// `chart_of_accounts`.
void accounting_settings(Table& t) {
  add(t, {{"ob_kon_exp", Int{1}},  // invoices are posted, under strict checks
          {"ob_zauctovani", Int{1}},
          {"ob_suma_exp", Int{2}},
          {"ob_zaok_pol", Text("648000")},
          {"ob_zal_pri", Text("324000")},
          {"ob_zal_pri_d", Text("324000")},
          {"vy_mat_st", Int{1}},  // material rows take the centre of the job-order rules (list 205)
          {"vy_var_sym", Int{1}},
          {"po_cislovani", Int{2}}});
}

// Each row joins an id from `sample_series` to a prefix and a count of digits. For a yearly series
// the two-digit year stands between them: PP with length 5 gives PP2400001 as the first number of
// 2024.
void series(Table& s) {
  add(s, {{"id_rady", sample_series::invoices},
          {"kod", Text("FV")},
          {"nazev", Text("Faktury vydané")},
          {"predpona", Text("FV")},
          {"delka", Int{5}},
          {"rocni", true}});
  add(s, {{"id_rady", sample_series::cash},
          {"kod", Text("PP")},
          {"nazev", Text("Pokladní doklady")},
          {"predpona", Text("PP")},
          {"delka", Int{5}},
          {"rocni", true}});
  add(s, {{"id_rady", sample_series::internal},
          {"kod", Text("ID")},
          {"nazev", Text("Interní doklady")},
          {"predpona", Text("ID")},
          {"delka", Int{5}},
          {"rocni", true}});
  // Not yearly, so no year enters the number and the count runs on past the year's end: Z and six
  // digits, Z000001, then Z000002.
  add(s, {{"id_rady", sample_series::job_orders},
          {"kod", Text("ZAK")},
          {"nazev", Text("Zakázky servisu")},
          {"predpona", Text("Z")},
          {"delka", Int{6}},
          {"rocni", false}});
}

// Customers and companies share the address table, so `owner` and `id` together say whose address
// a row is, and `kind` tells apart several addresses of one owner. The keys are written first and
// `fields` after them, so a key column repeated in `fields` would win. `record_id` is chosen by
// the caller, and each call below uses a different one.
void address(Table& t, Int record_id, const char* owner, Int id, Int kind, Fields fields) {
  Row row = t.append();
  t.set(row, adresy::za_id, record_id);
  t.set(row, adresy::vlastnik, Text(owner));
  t.set(row, adresy::id_vlast, id);
  t.set(row, adresy::typ, kind);
  for (const auto& [name, value] : fields) t.set_value(row, name, value);
}

// Creates six tables at the layout's host paths, then writes three customers followed by the
// company and its branch. The customer ids come from `sample_customer`, which other code uses to
// name the payer of a document; the ids of persons, accounts and addresses are plain literals that
// only have to agree within this function.
void customers(DataSession& session, const InstallationLayout& layout) {
  Table& z = session.create(layout.host_table(zakaznik::table), zakaznik::table, {.alias = "i_zakaznik"});
  Table& a = session.create(layout.host_table(adresy::table), adresy::table, {.alias = "i_adresy"});
  Table& o = session.create(layout.host_table(osoby::table), osoby::table, {.alias = "i_osoby"});
  Table& u = session.create(layout.host_table(ucty::table), ucty::table, {.alias = "i_ucty"});
  Table& s = session.create(layout.host_table(spoje::table), spoje::table, {.alias = "i_spoje"});
  Table& f = session.create(layout.host_table(firmy::table), firmy::table, {.alias = "i_firmy"});

  // `z_hucid` 11 and `z_hkoid` 21 point to the bank account with `id_uctu` 11 and the person with
  // `zk_id` 21 written further down.
  add(z, {{"z_id", sample_customer::company},
          {"z_ico", Text("27081753")},
          {"z_dic", Text("CZ27081753")},
          {"z_pf", Int{112}},
          {"z_hucid", Int{11}},
          {"z_hkoid", Int{21}}});
  address(a, 11, owner_customer, sample_customer::company, 1,
          {{"za_firma1", Text("Stavby Polák a syn s.r.o.")},
           {"za_ulice1", Text("Průmyslová 1184")},
           {"za_psc", Text("280 02")},
           {"za_misto", Text("Kolín")},
           {"za_stat", Text("CZ")}});
  // A second address of the same customer, kept apart from the first by kind 3 and its own record
  // id.
  address(a, 13, owner_customer, sample_customer::company, 3,
          {{"za_firma1", Text("Stavby Polák a syn s.r.o.")},
           {"za_firma2", Text("účtárna")},
           {"za_ulice1", Text("P. O. Box 27")},
           {"za_psc", Text("280 02")},
           {"za_misto", Text("Kolín")},
           {"za_stat", Text("CZ")}});
  add(o, {{"zk_id", Int{21}},
          {"z_id", sample_customer::company},
          {"zk_jmeno1", Text("Martin")},
          {"zk_prijmeni", Text("Polák")},
          {"zk_oslov", Text("Vážený pane Poláku")}});
  add(u, {{"vlastnik", Text(owner_customer)},
          {"id_vlast", sample_customer::company},
          {"id_uctu", Int{11}},
          {"akz", Int{1}},
          {"cislo", Text("2345678901")},
          {"bkod", Text("0800")},
          {"bnazev", Text("Česká spořitelna, a.s.")}});
  add(s, {{"vlastnik", Text(owner_customer)},
          {"id_vlast", sample_customer::company},
          {"poradi", Int{1}},
          {"druh", Int{10}},
          {"zs_spoj", Text("+420 321 712 480")}});

  // A natural person gets no company or tax number and no bank account, so `z_hucid` is left
  // blank; only the link to person 22 is set.
  add(z, {{"z_id", sample_customer::natural_person}, {"z_pf", Int{legal_form_natural_person}}, {"z_hkoid", Int{22}}});
  address(a, 21, owner_customer, sample_customer::natural_person, 1,
          {{"za_firma1", Text("Ing. Jana Dvořáková")},
           {"za_ulice1", Text("Husova 512/14")},
           {"za_psc", Text("284 01")},
           {"za_misto", Text("Kutná Hora")},
           {"za_stat", Text("CZ")}});
  add(o, {{"zk_id", Int{22}},
          {"z_id", sample_customer::natural_person},
          {"zk_titul1", Text("Ing.")},
          {"zk_jmeno1", Text("Jana")},
          {"zk_prijmeni", Text("Dvořáková")}});
  add(s, {{"vlastnik", Text(owner_customer)},
          {"id_vlast", sample_customer::natural_person},
          {"poradi", Int{1}},
          {"druh", Int{30}},
          {"zs_spoj", Text("+420 604 118 352")}});

  // This customer has an address and a person, but no row among the accounts or in `spoje`.
  add(z, {{"z_id", sample_customer::leasing},
          {"z_ico", Text("25617478")},
          {"z_dic", Text("CZ25617478")},
          {"z_pf", Int{121}},
          {"z_hkoid", Int{23}}});
  address(a, 31, owner_customer, sample_customer::leasing, 1,
          {{"za_firma1", Text("Moravia Leasing a.s.")},
           {"za_ulice1", Text("Vídeňská 2170/89")},
           {"za_psc", Text("639 00")},
           {"za_misto", Text("Brno")},
           {"za_stat", Text("CZ")}});
  add(o, {{"zk_id", Int{23}},
          {"z_id", sample_customer::leasing},
          {"zk_jmeno1", Text("Radka")},
          {"zk_prijmeni", Text("Veselá")}});

  // `f_nadr` holds the `f_id` of the company above: 0 here at the top, 1 for the branch further
  // down.
  add(f, {{"f_id", Int{1}},
          {"f_nadr", Int{0}},
          {"f_nazev", Text("Autoservis Horák s.r.o.")},
          {"f_ico", Text("28456712")},
          {"f_dic", Text("CZ28456712")}});
  address(a, 101, owner_company, 1, 1,
          {{"za_firma1", Text("Autoservis Horák s.r.o.")},
           {"za_ulice1", Text("Havlíčkova 911")},
           {"za_psc", Text("280 02")},
           {"za_misto", Text("Kolín")},
           {"za_stat", Text("CZ")}});
  // The `iban` repeats the other parts of the account: after the country and two check digits come
  // the bank code 0100, the prefix 19 padded to 000019, and the account number. A change to one of
  // them must be made in both places.
  add(u, {{"vlastnik", Text(owner_company)},
          {"id_vlast", Int{1}},
          {"id_uctu", Int{1}},
          {"akz", Int{1}},
          {"predc", Text("19")},
          {"cislo", Text("4411220033")},
          {"bkod", Text("0100")},
          {"bnazev", Text("Komerční banka, a.s.")},
          {"nazev", Text("Provozní účet")},
          {"iban", Text("CZ6501000000194411220033")},
          {"swift", Text("KOMBCZPP")}});
  add(s, {{"vlastnik", Text(owner_company)},
          {"id_vlast", Int{1}},
          {"poradi", Int{1}},
          {"druh", Int{10}},
          {"zs_spoj", Text("+420 321 725 100")}});
  // `poradi` counts within one owner, so the company's second entry has 2 while every other
  // owner's entry starts at 1.
  add(s, {{"vlastnik", Text(owner_company)},
          {"id_vlast", Int{1}},
          {"poradi", Int{2}},
          {"druh", Int{40}},
          {"zs_spoj", Text("servis@autoservis-horak.cz")}});
  // The branch shares the company's identification and tax numbers and differs by id, name and
  // address. Its `f_id` 2 is also the key of the branch override in `build_sample_settings`.
  add(f, {{"f_id", Int{2}},
          {"f_nadr", Int{1}},
          {"f_nazev", Text("Autoservis Horák s.r.o., pobočka Kutná Hora")},
          {"f_ico", Text("28456712")},
          {"f_dic", Text("CZ28456712")}});
  address(a, 201, owner_company, 2, 1,
          {{"za_firma1", Text("Autoservis Horák s.r.o.")},
           {"za_firma2", Text("pobočka Kutná Hora")},
           {"za_ulice1", Text("Masarykova 45")},
           {"za_psc", Text("284 01")},
           {"za_misto", Text("Kutná Hora")},
           {"za_stat", Text("CZ")}});
}

}  // namespace

// The order of steps matters: the context supplies the paths of the stored tables, so it is filled
// first; the fillers look tables up by alias, so those must be open before; and the settings come
// late because they add rows to `i_csmeny_f`, which they expect to find open.
void build_sample_installation(DataSession& session, const InstallationLayout& layout) {
  TechnicalContext tc;
  fill_sample_context(tc, layout);
  // The prefix makes the aliases that the calls below rely on: a table named `uc_osno` is reached
  // as `i_uc_osno`.
  for (const TableDef& def : schema::stored_tables)
    session.create(table_path(tc, def), def, {.alias = "i_" + std::string(def.name)});
  build_sample_workshop(session, tc);
  create_batch_tables(session, tc);
  chart_of_accounts(session.table("i_uc_osno"));
  code_lists(session.table("i_ci_polo"));
  accounting_settings(session.table("i_uc_nast"));
  series(session.create(layout.host_table(doklrady::table), doklrady::table, {.alias = "i_doklrady"}));
  // Created without rows here.
  session.create(layout.host_table(doklcit::table), doklcit::table, {.alias = "i_doklcit"});
  Table& texts = session.create(layout.host_table(texty::table), texty::table, {.alias = "i_texty"});
  for (const auto& [key, text] : czech_texts())
    add(texts, {{"klic", Text(key)}, {"text", Text(text)}, {"mezery", Int(trailing_blanks(text))}});
  customers(session, layout);
  build_sample_settings(session, layout);
  // Commits come only after everything is filled, so an error in a filler leaves the function
  // before this loop. It goes through all aliases of the session, which takes in the settings
  // tables with their `s_` prefix and any table the caller had open.
  for (const std::string& alias : session.aliases()) session.table(alias).commit();
  session.close_all();
}

// Sets the folders from the layout and the rest to fixed values. The text folders end in a slash
// while the path members do not: a root of /x gives `cfn_root` as /x/ but `drives_folder` as
// /x/drives.
void fill_sample_context(TechnicalContext& tc, const InstallationLayout& layout) {
  tc.program_folder = layout.program_folder();
  tc.drives_folder = layout.root / "drives";
  tc.cfn_root = layout.root.string() + "/";
  tc.cfn_dataroot = layout.data_root().string() + "/";
  tc.cfn_tcdata = layout.company_folder().string() + "/";
  tc.cfn_systemroot = layout.system_folder().string() + "/";
  tc.cfn_dblsystemroot = layout.system_folder().string() + "/";
  tc.cfl_apptemp = (layout.root / "temp").string() + "/";
  tc.apl_id = 106;
  tc.uzi_id = 1;
  tc.uzi_jmeno = "Eva Marková";
  tc.sta_id = 1;
  tc.sta_jmeno = "PRIJEM1";
  tc.cKodFirmy = "01";
  tc.cstatvychozi = "CZ";
  tc.iNarodSpec = national_variant::czech;
  // Must match the `worksid` that `build_sample_settings` stores in `identtc`.
  tc.cworksid = "0421";
  // Counted from 0, position 1 holds 21 and positions 2 and 5 hold 12, the nonzero rates of list
  // 12. The order carries meaning: position 1 agrees with `basic_rate`, the VAT type that order
  // lines are stored with.
  tc.ats_dph = {Decimal{}, Decimal{21}, Decimal{12}, Decimal{}, Decimal{}, Decimal{12}};
  tc.idph_desm = 2;
  tc.idph_zaok = 4;
  tc.idph_tcal = 1;
  fill_sample_brands(tc);
}

}  // namespace dilna::devhost
