#include "distributors/fleet/discount_button.h"
#include "programs/entry_programs.h"

namespace dilna {

void register_module(ClassRegistry& registry) {
  registry.add_program("dilna", [](Context& context, const Value&) {
    dilna_main(context);
    return false;
  });
  registry.add_program("import_400_launcher_save", import_400_launcher_save);
  registry.add_program("batch_fleet_automat", batch_fleet_automat);
  registry.add_program("create_cmd_discount_400", [](Context& context, const Value& argument) {
    return create_cmd_discount_400(context, argument);
  });
}

}  // namespace dilna
