// The payer's unpaid receivables past due, here and in the company's other branches.
#include "job_order/loading/steps.h"
#include "schema/settings.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

constexpr Int failed_marker = -999999999;
constexpr int ident_by_registration = 1, ident_by_id = 2;

// The accounting paths of a query object pointed at a branch for the query, and back to the
// company's own data on every exit, a raised error included.
class BranchFolders {
 public:
  BranchFolders(zalohy& query, const std::string& dataroot, const AccountingFolders& own) : query_(query), own_(own) {
    const std::string root = dataroot.ends_with('\\') ? dataroot : dataroot + "\\";
    query_.folders.OgCesta_data = root + "nuvelw\\";
    query_.folders.OgCesta_data1 = query_.folders.OgCesta_data + "nuvel\\";
    query_.folders.OgCesta_data2 = query_.folders.OgCesta_data + "free\\";
    query_.folders.ogCesta_TC_free = root + "free\\";
  }
  ~BranchFolders() { query_.folders = own_; }
  BranchFolders(const BranchFolders&) = delete;
  BranchFolders& operator=(const BranchFolders&) = delete;

 private:
  zalohy& query_;
  AccountingFolders own_;
};

// One query; the debt, or nothing when it failed (a raised error is recorded without a dialog).
std::optional<Decimal> ask_debt(JobOrder& order, zalohy& query, const CustomerIdent& ident, int kind) {
  try {
    if (query.dej_dluh1(ident, kind, false, 0)) return query.castka_dluhu;
  } catch (const Error& e) {
    handle_quietly(order.context.goEr, "cuszakazka", e, order.context.data_session_id);
  }
  return std::nullopt;
}

std::string with_backslash(std::string path) {
  if (!path.ends_with('\\')) path += '\\';
  return path;
}

}  // namespace

void zjisti_neuhrazene_pohledavky(JobOrder& order) {
  const OrderReset& o = order.s.order;
  const Text registration = text::trim(o.payer.ico);
  const bool by_registration = text::length(registration) == 8;
  const CustomerIdent ident =
      by_registration ? CustomerIdent(o.payer.ico)
                      : CustomerIdent(order.s.prepared.f_id != 0 ? order.s.prepared.f_id : order.s.prepared.z_id);
  const int kind = by_registration ? ident_by_registration : ident_by_id;
  Decimal& debt = order.s.order.orderer.posplat;
  debt = Decimal(failed_marker);
  if (order.oZal == nullptr) return;
  const std::optional<Decimal> own = ask_debt(order, *order.oZal, ident, kind);
  if (own) debt = *own;
  const Int flags = general_flag(order.context, zakazky::z_flags);
  const TechnicalContext& tc = order.context.goTC;
  if (tc.oWorksy.empty() || (flags & (Int{1} << 21)) == 0) return;
  const AccountingFolders own_folders = accounting_folders(order.context);
  // The branches are asked in a data session of their own: a table the caller has open, such
  // as the company's own invoice headers, must not stand in for the branch's.
  DataSession branch_session(order.context.data->connections());
  Context branch_context = order.context;
  branch_context.data = &branch_session;
  for (const TechnicalContext::Works& works : tc.oWorksy) {
    if (text::equal_ignoring_case(with_backslash(works.dataroot), with_backslash(tc.cfn_dataroot)) ||
        works.centrala == 1)
      continue;
    if (!by_registration && (flags & (Int{1} << 22)) == 0) continue;
    zalohy branch_query(branch_context);
    BranchFolders folders(branch_query, works.dataroot, own_folders);
    const std::optional<Decimal> branch = ask_debt(order, branch_query, ident, kind);
    // A failed own query keeps its marker: adding branch debts to it would look like a debt.
    if (branch && own) debt += *branch;
  }
}

}  // namespace dilna
