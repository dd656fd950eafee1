#pragma once
// What a document object holds: its inputs, item lines, results, switches and the state of its
// table session. The classes in documents/ are this state and one-line methods; the work is
// done by free functions of the same names over it.
//
// Inputs begin with an underscore, as the host names them. An input that an operation tests
// for being missing is optional; it starts missing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounting/foundation/document_result.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/item_lines.h"
#include "accounting/foundation/session_tables.h"
#include "base/date.h"
#include "base/decimal.h"
#include "host/vat.h"
#include "tables/table.h"

namespace dilna {

struct Context;

// The four accounting folders that every accounting object publishes when it is created. They
// are suite paths, as the host gives its company folder.
struct AccountingFolders {
  Text OgCesta_data;     // the company folder followed by "nuvelw\"
  Text OgCesta_data1;    // that followed by "nuvel\": the accounting tables
  Text OgCesta_data2;    // that followed by "free\"
  Text ogCesta_TC_free;  // the company folder followed by "free\": the currency list
};
AccountingFolders accounting_folders(const Context& context);

// What a table session keeps in its object between operations.
struct TableSessionState {
  // use_<table>: the table was found open by a session of this object, so it is the caller's.
  // Set by the sessions and never cleared during the object's life.
  std::array<bool, session_table_count> use_{};
  // The tables this object opened itself and has not closed since.
  std::array<bool, session_table_count> opened{};
  // The pending changes of each table found open, as they stood when the session opened: the
  // caller's edits, which a refused write puts back while it drops its own.
  std::array<std::shared_ptr<const Table::PendingChanges>, session_table_count> pending_at_start{};
  Text database;  // current when the session opened its tables

  bool found_open(SessionTable t) const { return use_[static_cast<std::size_t>(t)]; }
  bool opened_here(SessionTable t) const { return opened[static_cast<std::size_t>(t)]; }
};

// What the three document kinds share.
struct DocumentCommon {
  explicit DocumentCommon(DocumentKind k) : kind(k) {}

  DocumentKind kind;
  DocumentResult result;

  bool tichy_chod = false;    // silent: no message box, the results carry everything
  bool kontrol = false;       // strict checks; once on it stays on for the object's life
  bool _zavritabulky = true;  // the end of an operation closes the tables
  bool _rozpis_mech = false;  // the settings ask for a breakdown by mechanic

  Text pSele;  // the alias selected when the object was created
  AccountingFolders folders;
  int _verze = 0;
  // The data session's switches as the host keeps them (see environment.h).
  SessionSwitches switches;
  // Deleted-row hiding, prefix and whole-value comparison at construction (`lsdel`, `lsexa`,
  // `lsans`); given back by the end of the operations that restore them.
  bool lsdel = true;
  bool lsexa = true;
  bool lsans = true;

  TableSessionState session;
  cdph oDPH;  // the VAT calculator of the writers, the VAT check and the rounding rows
};

// Inputs that the invoice and the cash document share.
struct SharedDocumentInputs {
  std::optional<Int> _id_organ;        // customer id
  std::optional<Int> _id_aplikace;     // application: 106 workshop, 108 new cars, 110 and 118 used cars
  std::optional<Int> _id_ws_partnera;  // web-service partner id, for the history XML
  std::optional<Int> _id_vozu;         // vehicle id, written into every row
  Int iflags = 0;                      // bit set written into the history XML
  // Vehicle description for the history XML: written whenever it is a text, also an empty one;
  // without one (the internal document's default) the element is left out.
  std::optional<Text> _popis_vozu = Text{};
  bool _gdpr_povolit = false;       // the history XML may carry personal names and addresses
  std::optional<Text> _stredisko;   // cost centre
  std::optional<Int> _zaok_dph;     // decimals of VAT amounts: 2, 1, 0 or -1 (halves)
  std::optional<Int> _zp_zaok_dph;  // VAT rounding method (vat_rounding)
  std::optional<Int> _zaok;         // rounding kind of the document total
  std::optional<Text> _zakazka;     // job-order number
  std::optional<Text> _typ_kont;    // contract type
  std::optional<Text> _objednavka;  // customer's order reference
  std::optional<Text> _skupina;
  std::optional<Text> _skup_zak;
  std::optional<Text> _fak_text1;
  std::optional<Text> _org;
  std::optional<Int> _k_id;          // customer's contact person
  std::optional<Int> _kk_id;         // final recipient's contact person
  std::optional<Text> _varib_sym;    // variable symbol
  std::optional<Text> _smer_k_ban;   // bank code
  std::optional<Text> _poznamka;     // note
  std::optional<Text> _dan_udaj;     // "D" tax document, "N" non-tax
  std::optional<Int> _druh_vyp_dph;  // VAT mode of the document
  std::optional<Date> _dat_ucto;     // accounting date
  std::optional<Decimal> _cast_cel;  // document total
  // The stated VAT breakdown: bases and VAT per rate, the exempt base.
  std::optional<Decimal> _dph_zak_z, _dph_zak_d, _dph_sni_z, _dph_sni_d, _dph_zvl_z, _dph_zvl_d, _dph_bez_z;
  Decimal _dph_zvl_p;  // not read by the module
  // Amounts of the special VAT schemes: used goods at the three rates, travel services.
  std::optional<Decimal> _dph_zak_baz, _dph_sni_baz, _dph_zvl_baz, _dph_zak_cruch;
  std::optional<Text> _warning;  // result: a warning of an operation that succeeded

  // EET registration settings and receipt fields.
  std::optional<Text> _eet_certifikat, _eet_heslo, _eet_pokladna, _eet_provozovna;
  std::optional<Int> _eet_timeout, _eet_rezim, _eet_radek;
  bool _eet_first = false;
  bool _eet_overeni = false;  // a verification submission
  std::optional<Text> _tisk_eet_bkp, _tisk_eet_kod, _tisk_eet_rezim, _tisk_eet_provoz, _tisk_eet_pokladna;

  std::optional<Int> _id_operace;  // the calling application's operation

  // The document and history XML: their switches, folders and results, and the job-order and
  // vehicle values that the caller puts into the object for them.
  bool _xml_gener = false, _xml_gener_history = false;
  Text _xml_path, _xml_path_history, _xml_file, _xml_file_history;
  Text _zak_uzav, _zak_prijal, _zak_text, _zak_pred_cena, _kalkul_vz_old;
  std::optional<Int> _stav_km;
  std::optional<Decimal> _zalohy_cel;
  std::optional<Text> _typ_vozu, _obj_vozu, _schval_cis, _pristavil, _fleet_cislo, _vin_kod, _spz_kod;
  std::optional<Date> _dat_prijat, _dat_uzav, _zak_pred_dat;
  // Effective rates in percent that the writer finds in the rows: the first of each pair follows
  // every row of its class, the second only item and deposit rows. The VAT check and the
  // rounding rows read them.
  Decimal _skutprocdph, _skutprocphf;      // basic
  Decimal _skutprocsndph, _skutprocsnphf;  // reduced
  Decimal _skutprocvsdph, _skutprocvsphf;  // second reduced
};

// ---- The issued invoice (`pohledavka`).
struct InvoiceInputs : SharedDocumentInputs {
  std::optional<Text> _cis_fak;           // the number to keep; cleared by the end of every operation
  std::optional<Text> _typ_fak;           // "F", "Z", "P", "R" or "I"
  Text typ_fak_I;                         // the type the writer stores
  std::optional<Text> _typ_zah_fak;       // "EU", "OST", "TUZ" or empty
  std::optional<Int> _zp_vyp_dph;         // VAT calculation method (vat_method)
  std::optional<Int> _id_organk;          // final recipient's customer id
  std::optional<Int> _id_old_fak;         // the invoice a credit note or cancellation refers to
  std::optional<Int> _id_rady;            // number series
  std::optional<Int> _id_provozovny = 1;  // branch, the first unless the host names another
  Decimal _dph_zak_p, _dph_sni_p;         // not read by the module
  std::optional<Text> _parov_sym, _evc_fak, _zp_doprav, _memo_1, _memo_2, _memo_3;
  std::optional<Text> _cis_u_plat, _banka, _konst_sym, _zp_platby;
  std::optional<Text> _fak_text2, _fak_text3, _poznamka_dobropis, _hromadna;
  std::optional<Date> _dat_pr_od, _dat_zd_pl, _dat_splat;
  std::optional<Int> _leasing, _poc_priloh, _dod_list, _zaok_zalohy;
  Text _uhrada = "N";       // the pairing state a new invoice starts with
  bool _ucto_typ = false;   // code list 205 holds rules by invoice type
  bool _ucto_plat = false;  // ... by invoice type and payment method
  bool _interni = false;    // internal mode

  // Protocol lines of the operations.
  Int _protokol = 0;            // above 0: write protocol lines
  Text _protokol_file;          // the protocol file
  std::optional<Int> secposun;  // server time minus the local clock, in seconds

  // Exports.
  bool _isdoc_logo = true, _xml_logo = true;
  Text _isdoc_version;
  bool _end_my_trans = false;  // the caller ends the transaction

  // The second document XML, read from the export settings file by the table session.
  bool _xml_gener2 = false;
  Text _xml_path2, _xml_typ2, _xml_mail;

  // Further inputs that the defaults give a value and the writer, the posting or the exports read.
  std::optional<Int> _cislo_fak;  // number series of the invoice
  bool _fleet = false;            // a fleet invoice
  std::optional<Int> _fleet_numer, _id_rad_vydej, _vuz_id, _majetek, _eet_cerp_urcen, _eet_cerp_zuctov;
  std::optional<Int> _eet_opakovat;  // EET attempts
  std::optional<Text> _cislo_vydej, _modrada, _objcis, _dod_faktura, _stred_odber;
  std::optional<Text> _eet_url, _eet_dic_zast, _cis_pokladny;
};

struct InvoiceState {
  DocumentCommon common{DocumentKind::invoice};
  InvoiceInputs in;
  std::vector<InvoiceLine> _polozky;
};

// ---- The cash document (`pokladna`).
struct CashInputs : SharedDocumentInputs {
  std::optional<Text> _druh_platby;  // "P" receipt, "V" expense
  std::optional<Text> _typ_dok;      // "F" final document, "Z" advance
  std::optional<Text> _konst_sym, _cis_u_plat;
  std::optional<Int> _id_cisrady;     // number series chosen by the host (0: the desk's)
  std::optional<Int> _id_uhraditfa;   // the issued invoice this document pays
  std::optional<Text> _zarazeni;      // classification (code list 106)
  std::optional<Text> _pokladna_cis;  // cash-desk account chosen by the host
  std::optional<Text> _evc_dok;       // registration number given in advance
  std::optional<Text> _ucel;          // purpose
  std::optional<Int> _dph_proc;       // VAT rate of the header
  std::optional<Decimal> _zaok_zalohy;
  // Parts of the total paid by card, voucher, cheque and meal ticket.
  std::optional<Decimal> _castka_karta, _castka_poukaz, _castka_sek, _castka_strav;
  std::optional<Date> _datum;        // date of the document
  std::optional<Int> _id_old_dok;    // the document a credit cash document refers to
  bool _eet_gener = false;           // register with EET while writing
  std::optional<Int> _eet_opakovat;  // EET attempts
  bool _fiskal = false;              // print on the desk's fiscal device
};

struct CashState {
  DocumentCommon common{DocumentKind::cash};
  CashInputs in;
  std::vector<CashLine> _polozky;
};

// ---- The internal document (`interni_doklad`). Its writer runs the invoice writer's stages
// over the same inputs and lines, so its state is an invoice's with a few inputs of its own.
struct InternalState : InvoiceState {
  InternalState() {
    common.kind = DocumentKind::internal;
    common._zavritabulky = true;
    in._popis_vozu.reset();
  }
  Int uct_objekt = 0;          // 1 invoice, 2 cash document: where the history XML takes its id from
  bool _nezapsat = false;      // history only: the document is not written again, only its history XML
  std::optional<Text> _zavod;  // plant of the header
  Text xobecnykalkul;          // the first job order of the lines, for ledger lines without one
};

}  // namespace dilna
