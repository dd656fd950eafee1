#pragma once
// The hand-over of a committed cash document to its desk's fiscal device.

namespace dilna {

struct CashWrite;

// Prints the stored document on the desk's fiscal device when the write asks for it and the
// station has fiscal settings. The document stays stored whatever the device does; a receipt
// id that the driver returns is saved into the header afterwards.
void hand_to_fiscal_device(CashWrite& write);

}  // namespace dilna
