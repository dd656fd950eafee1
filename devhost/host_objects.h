#pragma once
// The module's objects as the stand-in host makes them: by class name, through the registry
// that the module filled, as a host of the suite does.
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "host/class_registry.h"
#include "host/context.h"

namespace dilna::devhost {

// An object of the named class; raises Error when the registry cannot make one of that type.
template <class T>
std::unique_ptr<T> create_object(Context& context, std::string_view class_name) {
  std::unique_ptr<T> made = context.classes ? context.classes->create_as<T>(class_name, context) : nullptr;
  if (!made) throw Error(error_number::general, "Objekt třídy nelze vytvořit: " + std::string(class_name));
  return made;
}

}  // namespace dilna::devhost
