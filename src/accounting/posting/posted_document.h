#pragma once
// A document as the posting sees it: its header and rows read from their stored records, and
// the few fields that checks and pairing write back. The invoice (fi_hlav, fi_radky), the
// internal document (cfi_hlav, cfi_radky) and the cash document (fi_plat, fi_polo) share it.
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"
#include "tables/row.h"

namespace dilna {

class Table;

enum class DocumentClass { invoice, cash, internal };

struct DocumentHeader {
  DocumentClass kind = DocumentClass::invoice;
  Int id = 0;          // id_fak or id_doklad
  std::string number;  // cis_fak or cis_doklad
  std::string evc;     // evc_fak or evc_dok
  std::string subsystem;
  std::string ucet;      // receivable or cash-desk account
  std::string typ_fak;   // document type
  std::string dan_udaj;  // D tax document
  std::string vin_kod, spz_kod, naz_organ1, zavod, stredisko, zakazka, druh_fak;
  std::string mena;
  Decimal kurz;
  Int jednotka = 0;
  Decimal cast_cel, cast_dane, cast_sum, cast_kc_z;
  Date dat_ucto, dat_dane, dat_zd_pl, dat_pr_od;
  Date datum;               // cash: the document's date
  std::string druh_platby;  // cash: P receipt, V expense
  std::string ucel;         // cash: purpose
  Decimal kurz_ban;         // cash: bank rate
  std::string varib_sym;    // cash
  Int cis_radek = 0;        // cash
  Int id_organ = 0;
  bool externi = false;

  bool tax_document() const { return dan_udaj == "D"; }
  bool receipt() const { return druh_platby == "P"; }
};

struct DocumentRow {
  Row stored;  // the record it was read from, for writing back
  Int id_radek = 0, cis_radku = 0;
  std::string druh_radku;
  Int druh_rad = 0, id_apl = 0;
  std::string pol_text, ucet_pol, ucet_dph, ucet_pom, dph_kod;
  Decimal dph_proc, cast_b_d, cast_dph, cast_kc, cast_cm;
  std::string zavod, stredisko, zakazka, kalkul_vz, parov_sym;
  Date parov_dat;
  Int v_id = 0;
};

DocumentHeader read_invoice_header(const Row& fi_hlav);  // also the internal document's cfi_hlav
DocumentHeader read_cash_header(const Row& fi_plat);
DocumentRow read_row(Row row);  // fi_radky, cfi_radky or fi_polo; the row is kept as `stored`
std::vector<DocumentRow> read_rows(std::vector<Row> rows);

// A document and the tables its records live in, for the few values the posting writes back.
struct PostedDocument {
  Table& headers;
  Row& header_row;
  Table& row_table;
  DocumentHeader header;
  std::vector<DocumentRow> rows;

  void set_tax_date(const Date& date);
  void set_posted(bool posted);
  void set_row_plant(DocumentRow& row, const std::string& plant);
  void set_row_centre(DocumentRow& row, const std::string& centre);
  void set_row_pairing(DocumentRow& row, const std::string& symbol);
};

}  // namespace dilna
