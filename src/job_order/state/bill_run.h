#pragma once
// What one recapitulation run shares between its sections, and what the bill leaves in the
// object between runs. A run lives for one call of the bill; nothing of it is kept.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/text.h"
#include "base/value.h"
#include "tables/row.h"

namespace dilna {

class Table;
struct RunDocuments;

// Actions of a bill run.
namespace bill_action {
inline constexpr int complete = 0;
inline constexpr int closing = 1;
inline constexpr int history = 2;
inline constexpr int negative = 3;
inline constexpr int complete_with_deposits = 4;
}  // namespace bill_action

// Bits of the general settings' z_flags that the bill reads.
namespace bill_flag {
inline constexpr int merge_positions = 0;
inline constexpr int ordered_part_number = 14;
inline constexpr int package_section = 16;
inline constexpr int post_from_bill = 27;
}  // namespace bill_flag

// The general settings the bill reads, taken once per run.
struct BillSettings {
  Int z_flags = 0, z_flags1 = 0;
  Int z_djmvypis = 0, z_djmmech = 0;
  Int z_sortskup = 0, z_tvyrskl = 0, z_tvydskl = 0, z_ord_tmat = 0;
  Int z_tnulkul = 0, z_tnulkonc = 0, z_slevsum = 0, z_tiskslkc = 0, z_tisklakm = 0, z_skupkoop = 0;
  Int z_nakuppra = 0;  // 0: a subcontracted position's row carries its purchase price
  bool flag(int bit) const { return (z_flags & (Int{1} << bit)) != 0; }
};

// The three history totals of one section.
struct HistoryTotals {
  Decimal predslevou, sleva, posleve;
};

// What the bill keeps in the object between runs (the order's bill properties).
struct BillState {
  HistoryTotals hprac, hreze, hobje, hmate;
  int iPocetPozici = 0, iPocetRezervaci = 0, iPocetObjednavek = 0, iPocetMaterialu = 0;
  int iPocetRadkuText = 0, iPocetRadkuPopis = 0;
  Date dMinDatumUzavreni;  // earliest closing date: the latest work or movement date
  int iCisloOperace = 0;   // operation number of the last position passed to the documents
  int iKladneZaporne = 1;  // the sign of the last run
  bool lSloucitPozice = false;
  bool lZobrazitPrevedene = true;  // show lines whose share for the order is 0
};

// The columns of a popup line that are its own, not its style's or its section's.
struct PopupLineColumns {
  Int fore = 0, id = 0, warehouse = 0;
  Text ident;
};

// The run's arguments after their defaults, and the state its sections share.
struct BillRun {
  // Arguments.
  Text tcCzak;
  int tiAkce = bill_action::complete;
  Text tcCzakR;
  // The order's slot in its parent: 1 to 6, or 0 for "X", which no row of a parent matches.
  int slot = 0;
  std::array<Text, 6> tcCzak_slots;  // the orders in the slots 1 to 6
  bool tlArchiv = false;

  // Derived switches.
  int sign = 1;  // -1 in the negative bill
  bool history() const { return tiAkce == bill_action::history; }
  bool document_mode = false;         // pltoVyfatoPok: the three documents were given
  RunDocuments* documents = nullptr;  // their item arrays, in document mode only
  bool plRozpisMech = true;
  bool sort_items = true;  // the holder's lTriditPolozky, on when the form lacks it
  BillSettings settings;

  // Tables of the run; null when not open.
  Table* popup = nullptr;      // c_polozky, or c_historie in the history run
  Table* bill = nullptr;       // REKAPITU
  Table* packages = nullptr;   // REKAPIPA
  Table* material = nullptr;   // REKAPISK
  Table* brand600 = nullptr;   // REKAPIRE
  Table* deposits = nullptr;   // REKAPIZA
  Table* positions = nullptr;  // c_aopozice
  Table* movements = nullptr;  // c_skarty

  // Shared state of the sections.
  int lnPozice = 1;        // 1 while the heading rows of the current bill section are still to be written
  int liPocetVyfa = 0;     // rows so far in the three documents' item arrays
  Int aozak_recno = 0;     // the order row aozak stood on when the sections began
  Decimal printed_labour;  // the printed labour sum
  Decimal package_labour;  // labour moved into packages
  Decimal package_reserved, package_ordered, package_material;
  // The order's row in aozak, read once for the run: what it was billed by, its date of receipt.
  // The run itself writes nothing to it. None when aozak lacks the order.
  std::optional<Row> order_row;
  // The first line the run wrote to its popup list in each section and style: a later line of
  // the same section and style starts as its copy, so that only what differs is written.
  struct PopupLineModel {
    std::string_view section;
    int style = 0;
    Row row;
    PopupLineColumns own;  // its own columns
  };
  std::vector<PopupLineModel> popup_models;

  bool merge_runs(int zak_ext) const;
};

inline bool BillRun::merge_runs(int zak_ext) const { return settings.flag(bill_flag::merge_positions) && zak_ext == 0; }

// The slot of a slot character: only "1" to "6" name one; anything else is none (0).
int slot_of(const Text& slot_character);

}  // namespace dilna
