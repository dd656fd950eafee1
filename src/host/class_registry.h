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

// The arguments of a creation by class name, in order, as the host passes them.
using CreationArguments = std::vector<EntryArgument>;

// The value of a kind (Text, Int, Date, bool ...) or the object at a position; none when it is
// missing or of another kind.
template <class T>
std::optional<T> value_argument(const CreationArguments& arguments, std::size_t at) {
  if (at >= arguments.size()) return std::nullopt;
  const T* value = arguments[at].value.get_if<T>();
  return value ? std::optional<T>(*value) : std::nullopt;
}
template <class T>
T* object_argument(const CreationArguments& arguments, std::size_t at) {
  return at < arguments.size() ? dynamic_cast<T*>(arguments[at].object) : nullptr;
}

// A class as the host's documentation lists it: its name as written, what it is, and the
// entries the host calls on it.
struct ClassInfo {
  std::string name;
  std::string summary;
  std::string entries;
};

class ClassRegistry {
 public:
  // Makes an object of the class; null when the class refuses to be made with those arguments.
  using Factory = std::function<std::unique_ptr<HostObject>(Context&, const CreationArguments&)>;
  // An entry program takes one argument and answers true or false.
  using EntryProgram = std::function<bool(Context&, const EntryArgument& argument)>;

  void add_class(std::string_view name, Factory factory, std::string summary = {}, std::string entries = {});
  void add_program(std::string_view name, EntryProgram program);

  // Null when no class of that name is registered, or when the class refuses the arguments or
  // the context (a class of the caller's data session where the context has none).
  std::unique_ptr<HostObject> create(std::string_view name, Context& context,
                                     const CreationArguments& arguments = {}) const;
  bool has_program(std::string_view name) const;
  // Raises an Error when no entry program of that name is registered.
  bool run(std::string_view name, Context& context, const Value& argument) const;
  bool run(std::string_view name, Context& context, HostObject& argument) const;

  // An object of the class as one of its interfaces; null when it cannot be made or is none.
  template <class T>
  std::unique_ptr<T> create_as(std::string_view name, Context& context, const CreationArguments& arguments = {}) const {
    std::unique_ptr<HostObject> made = create(name, context, arguments);
    if (dynamic_cast<T*>(made.get()) == nullptr) return nullptr;
    return std::unique_ptr<T>(dynamic_cast<T*>(made.release()));
  }

  std::vector<std::string> class_names() const;
  // The classes in the order they were registered, as documented.
  const std::vector<ClassInfo>& documented_classes() const { return infos_; }
  std::vector<std::string> program_names() const;

 private:
  bool run_with(std::string_view name, Context& context, const EntryArgument& argument) const;

  std::map<std::string, Factory> classes_;
  std::vector<ClassInfo> infos_;
  std::map<std::string, EntryProgram> programs_;
};

}  // namespace dilna
