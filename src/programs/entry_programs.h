#pragma once
// The module's main program and its entry programs, and the registry that names them for
// the host.
#include "base/value.h"
#include "host/class_registry.h"
#include "host/context.h"

namespace dilna {

// The module started as a program of its own: it refuses and stops. Nothing is created.
void dilna_main(Context& context);

// Installs the parts distributor's import launcher into the host's program folder. False
// only for the probe; every other run answers true, also when the source is missing or the
// copy failed (a failed copy is recorded through goEr).
bool import_400_launcher_save(Context& context, const Value& mode);

// Runs the fleet invoice batch unattended. False only for the probe; the batch's outcome is
// in its log.
bool batch_fleet_automat(Context& context, const Value& mode);

// Registers the main program "dilna", the entry programs and the classes of the module.
void register_module(ClassRegistry& registry);

}  // namespace dilna
