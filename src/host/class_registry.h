#pragma once
// The module's classes and entry programs by name, as the host creates and runs them.
// Names are matched without regard to letter case. programs/ fills the registry.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace dilna {

struct Context;

// Every object that the host creates by class name.
class HostObject {
 public:
  virtual ~HostObject() = default;
};

// The one argument of an entry program: a value (null when missing), or an object of the host
// such as the form that a program adds a control to.
struct EntryArgument {
  explicit EntryArgument(const Value& given) : value(given) {}
  explicit EntryArgument(HostObject& given) : object(&given) {}
  Value value;                   // null when an object is given
  HostObject* object = nullptr;  // not owned; lives for the run
};

// The word with which the host probes an entry program.
inline constexpr std::string_view entry_probe = "TEST";
// Whether the argument is the probe, compared exactly.
inline bool is_entry_probe(const Value& argument) {
  const Text* word = argument.get_if<Text>();
  return word != nullptr && *word == entry_probe;
}

class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<HostObject>(Context&)>;
  // An entry program takes one argument and answers true or false.
  using EntryProgram = std::function<bool(Context&, const EntryArgument& argument)>;

  void add_class(std::string_view name, Factory factory);
  void add_program(std::string_view name, EntryProgram program);

  // Null when no class of that name is registered.
  std::unique_ptr<HostObject> create(std::string_view name, Context& context) const;
  bool has_program(std::string_view name) const;
  // Raises an Error when no entry program of that name is registered.
  bool run(std::string_view name, Context& context, const Value& argument) const;
  bool run(std::string_view name, Context& context, HostObject& argument) const;

  std::vector<std::string> class_names() const;
  std::vector<std::string> program_names() const;

 private:
  bool run_with(std::string_view name, Context& context, const EntryArgument& argument) const;

  std::map<std::string, Factory> classes_;
  std::map<std::string, EntryProgram> programs_;
};

}  // namespace dilna
