#pragma once
// `zalohy`: queries of stored documents for the job order and the host. The deposits and other
// documents of a job order, a customer's debt on issued invoices, one invoice with its rows,
// and the move of a deposit invoice to another job order. Every query reaches its rows through
// the keys of the tables: the job-order key of the rows, the id key of the headers and the
// customer keys of the invoices.
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "accounting/foundation/document_result.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/environment.h"
#include "base/date.h"
#include "base/decimal.h"
#include "host/class_registry.h"
#include "tables/field.h"

namespace dilna {

class DepositQuerySession;  // what a query opened in the host's session, to put it back
class Row;
class Table;

struct Context;
class DataSession;

// One document that carries a job-order number: an issued invoice or a cash document, live or
// archived. The members are the columns of the deposit list, in their order.
struct DepositEntry {
  Date dat_vys;       // document date: an invoice's issue date
  Text cis_dok;       // number, trimmed
  Int id_dok = 0;     // document id
  Decimal cast_zakl;  // amount without VAT
  Decimal cast_dane;  // VAT
  Decimal cast_sdph;  // total
  Text naz_organ;     // customer name, trimmed
  Int id_organ = 0;   // customer id
  Text subsystem;     // ledger subsystem, trimmed
  Int id_apl = 0;     // application id
  Text kalkul_vz;     // job-order number, as stored
  Decimal uhrazeno;   // amount paid
  Date dat_uhrady;    // date of the last payment
  Text platba;        // ledger subsystem of the last payment
  Int storno_id = 0;  // the invoice this one cancelled or credited
  DateTime uzi_dat;   // time of writing
  Decimal cast_cm;    // total in the foreign currency
  Text mena;          // currency
  Decimal kurz;       // exchange rate
  Int jednotka = 0;   // units the rate refers to
  Text dan_udaj;      // "D" tax document, "N" non-tax
  Text zp_platby;     // payment method; a cash document: "K" paid wholly by card, else "H"
  Text typ_fak;       // document type
  Text sparovano;     // paid state
  Date dat_zd_pl;     // date of the taxable supply
  Text pol_text;      // text
  Int dph_vyp = 0;    // VAT calculation mode
  Decimal dph_proc;   // VAT rate of the row
  Int uzi_id = 0;     // user who wrote the document
};

// One issued invoice of a customer's debt.
struct DebtEntry {
  Text cis_fak;               // number, as stored
  Date dat_pr_od;             // issue date
  Date dat_splat;             // due date
  Decimal celkem;             // total with VAT
  Decimal uhrazeno;           // paid
  Decimal zbyva;              // remaining
  Int dni_po_splatnosti = 0;  // days past the due date, negative before it
  Text ucet_pred;             // first character of `ucet_pred`: "H" a collective invoice
  Date dat_uhrady;            // date of the last payment
  Text sparovano;             // paid state
  Text zp_platby;             // payment method
  Text typ_fak;               // invoice type
};

// The customer of a debt query: a registration number (text) or a customer id (number).
using CustomerIdent = std::variant<std::monostate, Text, Int>;

// The result of the last query: deposits, debts, or the name of the result cursor.
using QueryResult = std::variant<std::vector<DepositEntry>, std::vector<DebtEntry>, Text>;

// Layout of the result cursor of `dej_select_zaloh` and of `vyfakt`.
extern const TableDef cstav_zaloh_layout;
extern const TableDef vyfakt_layout;

class zalohy : public HostObject {
 public:
  explicit zalohy(Context& context);

  // Deposits (by `nOperace`, table in deposit_queries.cpp) of one job order dated in a range.
  // False with code 91 when the tables cannot be opened; false without a code for arguments
  // of the wrong kind.
  bool dej_vystavene_zalohy(std::optional<Int> nId_aplikace, std::optional<Text> cKalkul,
                            std::optional<Int> nOperace = {}, std::optional<Date> dDatumOd = {},
                            std::optional<Date> dDatumDo = {});
  // The same for every job order of the caller's cursor `par_select` (field `kalkul`), into the
  // cursor "cStav_Zaloh", dated up to a year ahead. The customer arguments narrow nothing.
  bool dej_select_zaloh(const std::optional<Text>& par_ico, std::optional<Int> par_idz, std::optional<Text> par_select,
                        std::optional<Int> nOperace = {});
  // A customer's debt on issued invoices: 1 by registration number, any other type by id;
  // `lJen_p_splat` 0 unpaid and overdue, 1 unpaid, 2 all not cancelled.
  bool dej_dluh1(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis = false,
                 std::optional<Int> lJen_p_splat = {});
  // The older form, which callers still use: see deposit_queries.cpp for how it differs.
  bool dej_dluh(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis = false,
                std::optional<Int> lJen_p_splat = {});
  // One issued invoice with its rows (cost rows left out) in the cursor "vyfakt", or copied
  // into a table file of `cExpPath`.
  bool dej_fakturu(const std::optional<Text>& cCisFak, std::optional<Int> iIdFak,
                   const std::optional<Text>& cExpPath = {}, const std::optional<Text>& cExpFile = {});
  // Moves the rows of a deposit invoice from one job order to another.
  bool change_advance(std::optional<Int> iIdFak, std::optional<Text> cKalkul_Old, std::optional<Text> cKalkul_New,
                      std::optional<Text> cCisFak);

  bool zacatek();
  void konec();

  QueryResult pVysledek;
  Int pocet_zaloh = 0;
  Decimal castka_dluhu;
  Int poc_fak_dluh = 0;
  DocumentResult result;
  bool tichy_chod = false;
  Text pSele;
  bool lsdel = true, lsexa = true, lsans = true;
  AccountingFolders folders;
  SessionSwitches switches;

 private:
  struct Pass;
  bool deposit_session();
  std::vector<DepositEntry> deposits_of(const Text& key, Int nOperace, bool for_selection, const Date& from,
                                        const Date& to);
  bool debt(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis, std::optional<Int> lJen_p_splat,
            bool older);
  bool open_debt_headers(DepositQuerySession& session, bool older);
  bool open_invoice_tables(DepositQuerySession& session);
  std::vector<Row> invoices_asked(const std::optional<Text>& cCisFak, std::optional<Int> iIdFak);
  void export_invoice(Table& cursor, const Text& path, const std::optional<Text>& cExpFile);

  Context& context_;
  DataSession& data_;
  Text database_;  // current when the session opened
};

}  // namespace dilna
