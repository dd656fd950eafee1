#pragma once
// The tables of a document object's table session, and what each of the three document kinds
// opens, commits and closes. The session is one routine; these lists are its differences.
#include <array>
#include <span>
#include <string_view>

#include "tables/field.h"

namespace dilna {

enum class DocumentKind { invoice, cash, internal };

// Every table or work cursor that a table session can hold, named by its alias.
enum class SessionTable {
  stav_sys,
  ci_polo,
  csmeny_f,
  uc_osno,
  fi_plat,
  fi_plat_et,
  fi_polo,
  afi_plat,
  afi_polo,
  fi_fina,
  uc_nast,
  fi_zaloh,
  id_nuvel,
  polozky,
  uc_hlav,
  uc_radky,
  fi_parov,
  fi_hlav,
  fi_radky,
  fi_karty,
  zmeny,
  cfi_hlav,
  cfi_radky,
};
inline constexpr std::size_t session_table_count = static_cast<std::size_t>(SessionTable::cfi_radky) + 1;

// Where a session table comes from.
enum class TableSource {
  accounting,    // the accounting folder, database NUVEL
  company_free,  // the company's shared free folder (the currency list)
  work_cursor,   // an in-memory cursor, created empty by each session
};

struct SessionTableInfo {
  SessionTable table;
  std::string_view alias;
  const TableDef* layout;
  TableSource source = TableSource::accounting;
  bool unbuffered = false;      // kept without buffering, so that its writes land at once
  bool only_if_stored = false;  // opened only when its table exists; missing is no failure
};

const SessionTableInfo& info(SessionTable table);
std::string_view alias_of(SessionTable table);

// One commit of the end of a session.
struct CommitStep {
  SessionTable table;
  bool counts = true;               // a failure fails the session; else the commits go on
  bool only_when_buffered = false;  // an unbuffered table has nothing pending
};

// The differences of the three copies of the table session.
struct SessionPlan {
  DocumentKind kind;
  std::span<const SessionTable> opens;           // in opening order
  bool sets_whole_environment = false;           // the session sets the accounting environment itself
  bool makes_vat_code_snapshots = false;         // copies of code list 13
  std::span<const CommitStep> local_commits;     // what ending an own operation commits
  std::span<const CommitStep> host_commits;      // what ending for the host commits
  std::span<const SessionTable> local_closes;    // what ending an own operation closes (own tables only)
  std::span<const SessionTable> host_closes;     // what ending for the host closes (all)
  std::span<const SessionTable> always_closed;   // closed by every end whoever opened them
  std::span<const SessionTable> release_closes;  // what releasing the object closes (own tables only)
  bool local_restores_switches = false;          // ending an own operation puts back the construction switches
  bool host_restores_switches = false;
  bool host_closes_whatever_asked = false;  // the host's end closes even without `_zavritabulky`
};

const SessionPlan& plan_of(DocumentKind kind);

}  // namespace dilna
