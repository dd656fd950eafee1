// The host's documentation lists the classes of the module's registry, as registered: the
// section of docs/host.md between its markers is written from the registry and checked here.
// DILNA_WRITE_EXPECTED=1 rewrites the section.
#include <gtest/gtest.h>

#include <cstdlib>

#include "io/files.h"
#include "programs/entry_programs.h"

namespace dilna {
namespace {

constexpr std::string_view begin_marker = "<!-- classes by name: begin -->\n";
constexpr std::string_view end_marker = "<!-- classes by name: end -->\n";

std::string host_doc() {
  const char* source = std::getenv("DILNA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/docs/host.md";
}

std::string classes_section(const ClassRegistry& registry) {
  std::string out = "| Class | What it is | Host entries (creation arguments) |\n|---|---|---|\n";
  for (const ClassInfo& c : registry.documented_classes())
    out += "| `" + c.name + "` | " + c.summary + " | " + c.entries + " |\n";
  out += "\nEntry programs, run by name with one argument:";
  const std::vector<std::string> programs = registry.program_names();
  for (std::size_t i = 0; i < programs.size(); ++i) out += (i == 0 ? " `" : ", `") + programs[i] + "`";
  return out + ".\n";
}

TEST(HostDocument, ListsEveryRegisteredClassWithItsEntries) {
  ClassRegistry registry;
  register_module(registry);
  ASSERT_EQ(registry.documented_classes().size(), registry.class_names().size());
  for (const ClassInfo& c : registry.documented_classes()) {
    EXPECT_FALSE(c.summary.empty()) << c.name;
    EXPECT_FALSE(c.entries.empty()) << c.name;
  }
  const std::string generated = classes_section(registry);
  std::string doc = io::read_file(host_doc());
  const std::size_t begin = doc.find(begin_marker);
  const std::size_t end = doc.find(end_marker);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::size_t from = begin + begin_marker.size();
  if (std::getenv("DILNA_WRITE_EXPECTED")) {
    doc.replace(from, end - from, generated);
    io::write_file(host_doc(), doc);
  }
  EXPECT_EQ(doc.substr(from, end - from), generated) << "DILNA_WRITE_EXPECTED=1 writes the section";
}

}  // namespace
}  // namespace dilna
