#include <chrono>

#include "programs/entry_programs.h"

namespace dilna {

// A stand-alone start has no host to serve, so the module says so and ends. The box closes
// by itself, so an unattended start never hangs.
void dilna_main(Context& context) {
  context.ui.message_box(MessageBox{.text = "Program není možno spustit samostatně",
                                    .style = box_style::stop_icon,
                                    .title = "Konec",
                                    .timeout = std::chrono::milliseconds(3000)});
}

}  // namespace dilna
