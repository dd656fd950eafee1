#include "host/class_registry.h"

#include <cctype>

#include "base/error.h"
#include "base/text.h"

namespace dilna {
namespace {

// Class and program names are plain ASCII identifiers, compared without regard to case. The
// blanks around a name, as a fixed-width field of the host gives it, are not part of it; a blank
// inside is, so that it names no class.
std::string key_of(std::string_view name) {
  std::string key;
  for (char c : text::trim(name)) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

template <class Map>
std::vector<std::string> names_of(const Map& map) {
  std::vector<std::string> names;
  names.reserve(map.size());
  for (const auto& [name, item] : map) names.push_back(name);
  return names;
}

}  // namespace

void ClassRegistry::add_class(std::string_view name, Factory factory, std::string summary, std::string entries) {
  const std::string key = key_of(name);
  if (!classes_.contains(key)) infos_.push_back({std::string(name), std::move(summary), std::move(entries)});
  classes_[key] = std::move(factory);
}

void ClassRegistry::add_program(std::string_view name, EntryProgram program) {
  programs_[key_of(name)] = std::move(program);
}

std::unique_ptr<HostObject> ClassRegistry::create(std::string_view name, Context& context,
                                                  const CreationArguments& arguments) const {
  auto it = classes_.find(key_of(name));
  return it == classes_.end() ? nullptr : it->second(context, arguments);
}

bool ClassRegistry::has_program(std::string_view name) const { return programs_.contains(key_of(name)); }

bool ClassRegistry::run(std::string_view name, Context& context, const Value& argument) const {
  return run_with(name, context, EntryArgument(argument));
}

bool ClassRegistry::run(std::string_view name, Context& context, HostObject& argument) const {
  return run_with(name, context, EntryArgument(argument));
}

bool ClassRegistry::run_with(std::string_view name, Context& context, const EntryArgument& argument) const {
  auto it = programs_.find(key_of(name));
  if (it == programs_.end()) fail(error_number::general, "Neznámý program: " + std::string(name));
  return it->second(context, argument);
}

std::vector<std::string> ClassRegistry::class_names() const { return names_of(classes_); }
std::vector<std::string> ClassRegistry::program_names() const { return names_of(programs_); }

}  // namespace dilna
