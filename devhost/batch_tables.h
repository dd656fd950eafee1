#pragma once
// Host tables that the fleet invoice batch opens with the order tables but that nothing of the
// module reads: issue slips, the workshop's rounding settings, the PDF file register and the
// order values of the settings folder. The stand-in host keeps them empty.
#include "host/technical_context.h"

namespace dilna {
class DataSession;
}

namespace dilna::devhost {

// Creates those it lacks below the data root of `tc`, in `session`, under aliases beginning "i_".
void create_batch_tables(DataSession& session, const TechnicalContext& tc);

}  // namespace dilna::devhost
