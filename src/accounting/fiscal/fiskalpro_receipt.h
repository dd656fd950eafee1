#pragma once
// The FiskalPro receipt sequence, shared by the VX520, N5 and T6 registers; a table of
// differences tells the three apart.
#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"

namespace dilna {

struct Context;

enum class FiskalProModel { vx520, n5, t6 };

// Sends one committed cash document to a FiskalPro register. Reports only in message boxes;
// the N5 may write the receipt id into the document's fi_plat row.
void send_to_fiskalpro(FiskalProModel model, Context& context, FiscalDocument& document, const FiscalContext& settings,
                       FiscalDevices& devices);

inline void fis_vx520(Context& c, FiscalDocument& d, const FiscalContext& s, FiscalDevices& v) {
  send_to_fiskalpro(FiskalProModel::vx520, c, d, s, v);
}
inline void fis_fpn5(Context& c, FiscalDocument& d, const FiscalContext& s, FiscalDevices& v) {
  send_to_fiskalpro(FiskalProModel::n5, c, d, s, v);
}
inline void fis_fpt6(Context& c, FiscalDocument& d, const FiscalContext& s, FiscalDevices& v) {
  send_to_fiskalpro(FiskalProModel::t6, c, d, s, v);
}

}  // namespace dilna
