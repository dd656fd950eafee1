#pragma once
// The class libraries inside a sibling module, from which goApp makes objects by class name.
#include <memory>
#include <string_view>

#include "host/class_registry.h"

namespace dilna {

struct Context;

// Where an object's class is taken from: the library inside the module's program file, or,
// in the host's developer mode, the library's own file.
enum class ClassSource { module_file, library_file };

class ModuleClasses {
 public:
  virtual ~ModuleClasses() = default;
  // An object of the class from the library (a suite path such as "..\qor_libs\classlbs\isdoc"),
  // made in the context's data session; null or a raise when it cannot be made.
  virtual std::unique_ptr<HostObject> create_object(std::string_view class_name, std::string_view library,
                                                    ClassSource source, Context& context) {
    (void)class_name, (void)library, (void)source, (void)context;
    return nullptr;
  }
  // True when the class library exists as a file of its own beside the module.
  virtual bool has_library_file(std::string_view library) const {
    (void)library;
    return false;
  }
};

}  // namespace dilna
