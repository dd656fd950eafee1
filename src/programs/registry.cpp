#include "distributors/fleet/discount_button.h"
#include "programs/entry_programs.h"

namespace dilna {

void register_module(ClassRegistry& registry) {
  registry.add_program("dilna", [](Context& context, const EntryArgument&) {
    dilna_main(context);
    return false;
  });
  registry.add_program("import_400_launcher_save", [](Context& context, const EntryArgument& argument) {
    return import_400_launcher_save(context, argument.value);
  });
  registry.add_program("batch_fleet_automat", [](Context& context, const EntryArgument& argument) {
    return batch_fleet_automat(context, argument.value);
  });
  registry.add_program("create_cmd_discount_400", [](Context& context, const EntryArgument& argument) {
    return create_cmd_discount_400(context, argument);
  });
}

}  // namespace dilna
