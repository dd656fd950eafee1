// Outside bytes and names through the invoice object that the host makes by its class name: every
// export either refuses, each by its own failure path, or reports a file that a reader takes.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/cash.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

class HostileInputTest : public ExportTest {
 protected:
  HostileInputTest() {
    object = host.registry.create_as<pohledavka>("pohledavka", context);
    ExportInputs& in = object->writer.exports;
    in.new_guid = exports.new_guid;
    in.vehicles = &vehicles;
    in._isdoc_path = out_folder("isdoc");
    object->state.in._xml_path = out_folder("xml");
    object->state.in._xml_path2 = out_folder("xml2");
    object->state.in._xml_path_history = out_folder("historie");
    object->state.in._xml_logo = false;
    object->state.in._isdoc_logo = false;
    object->state.in._id_vozu = 4711;
  }

  // What one export left: whether it refused, and the file it names.
  struct Outcome {
    bool refused = false;
    Text file;
    std::optional<std::string> parse_error;  // why the file named does not read
  };

  // Reads the file an export names at once, before a later export replaces it.
  Outcome outcome_of(bool refused, const Text& file) {
    Outcome outcome{.refused = refused, .file = file};
    if (refused || file.empty()) return outcome;
    const std::string real = real_suite_path(context, file);
    if (!io::exists(real)) {
      outcome.parse_error = "no such file";
      return outcome;
    }
    const io::xml::Parsed parsed = io::xml::parse(io::read_file(real));
    if (!parsed.root) outcome.parse_error = parsed.error;
    std::filesystem::remove(real);
    return outcome;
  }

  // Each export of the current invoice, in the writer's order; the document XML's error is the
  // host's to handle, the history's is code 201, the e-invoice's is raised or its code.
  std::vector<std::pair<std::string, Outcome>> export_all(Int id) {
    std::vector<std::pair<std::string, Outcome>> outcomes;
    InvoiceInputs& in = object->state.in;
    ExportInputs& exports_in = object->writer.exports;
    const auto run = [&](const std::string& name, const std::function<bool()>& call, Text& result) {
      result = "earlier.xml";
      bool refused = false;
      try {
        refused = !call();
      } catch (const Error&) {
        refused = true;
      }
      outcomes.emplace_back(name, outcome_of(refused, result));
    };
    for (const bool embedded : {false, true}) {
      exports_in._xml_with_isdoc = embedded;
      const std::string tag = embedded ? " embedded" : "";
      run(
          "2.002" + tag, [&] { return object->export_xml(); }, in._xml_file);
      run(
          "2.010" + tag, [&] { return object->export_xml_history(); }, in._xml_file_history);
    }
    exports_in._xml_with_isdoc = false;
    // 1.006 names no file: the one of its folder is read.
    Text unused;
    run(
        "1.006", [&] { return object->export_xml2(); }, unused);
    if (!outcomes.back().second.refused)
      outcomes.back().second = outcome_of(false, out_folder("xml2") + "0421_28456712_FV2400017.xml");
    run(
        "ISDOC 5.2.3", [&] { return object->export_xmlisdoc523(id); }, exports_in._isdoc_file);
    run(
        "ISDOC 5.1", [&] { return object->export_xmlisdoc(id); }, exports_in._isdoc_file);
    return outcomes;
  }

  void stand_on(Int id) {
    Table& headers = accounting(fi_hlav::table);
    headers.set_order("XID_FAK");
    ASSERT_TRUE(headers.seek(id));
  }

  // A file an export names parses; a refusal names none.
  static void expect_sound(const std::vector<std::pair<std::string, Outcome>>& outcomes, bool refusal_expected) {
    for (const auto& [name, outcome] : outcomes) {
      SCOPED_TRACE(name);
      EXPECT_EQ(outcome.refused, refusal_expected);
      if (outcome.refused) {
        if (name != "1.006") {
          EXPECT_EQ(outcome.file, "") << "a refused export names a file";
        }
        continue;
      }
      EXPECT_FALSE(outcome.file.empty());
      EXPECT_FALSE(outcome.parse_error) << *outcome.parse_error;
    }
  }

  NoVehicleCard vehicles;
  std::unique_ptr<pohledavka> object;
};

// Stored texts of any bytes: the exports repair what is not UTF-8 and keep what XML cannot hold
// out of the file, so each one writes a file that reads.
TEST_F(HostileInputTest, EveryExportOfAStoredTextOfAnyBytesWritesAFileThatReads) {
  const std::vector<std::string> texts = {
      "Ku\xE8\x65ra",            // windows-1250 bytes: "Kučera"
      "\xED\xA0\x80 surrogate",  // an encoded surrogate
      "\xF4\x90\x80\x80 above",  // above U+10FFFF
      "\xC0\x80 overlong",
      "\xEF\xBF\xBE\xEF\xBF\xBF non-characters",
      "\x01\x08\x0B\x0C\x1F\x7F controls",
      "\xC2\x85\xC2\x9F C1",
      "]]> <![CDATA[ &amp; <a> \"'",
      "\r\n\t\r line breaks",
      "\xF0\x9F\x9A\x97 中 outside windows-1250",
      "@@dilna-embedded-isdoc@@",
      "Řeka, Plzeň, Ávo",  // UTF-8 bytes that windows-1250 leaves undefined, in the embedded e-invoice
  };
  for (const std::string& hostile : texts) {
    SCOPED_TRACE(::testing::PrintToString(hostile));
    const Int id = store_invoice(
        [&](Table& t, Row& h) {
          t.set(h, fi_hlav::naz_organ1, hostile);
          t.set(h, fi_hlav::poznamka, hostile);
          t.set(h, fi_hlav::ulice1, hostile);
        },
        {{.kind = "P", .number = 1, .text = hostile, .code = hostile, .unit = "ks"}});
    stand_on(id);
    expect_sound(export_all(id), false);
  }
}

// Host nodes of the document and history XML, and the e-invoice's extension nodes, with names,
// attributes and namespace declarations that a reader refuses: refused, each by its export's own
// failure path; those a reader takes are written.
TEST_F(HostileInputTest, HostNodesThatAReaderRefusesAreRefusedAndTheOthersWritten) {
  struct Case {
    const char* label;
    HostNode node;
    bool refused;
    std::optional<bool> isdoc_refused = {};  // an extension node's name gets the prefix "ino:"
  };
  const auto attribute = [](const char* name, const char* value) {
    return std::vector<HostAttribute>{{.nodeName = name, .nodeValue = value}};
  };
  const std::vector<Case> cases = {
      {"blank in name", {.nodeName = "Servis kod", .nodeValue = "A"}, true},
      {"empty name", {.nodeName = "", .nodeValue = "A"}, true},
      {"digit first", {.nodeName = "1abc"}, true},
      {"markup in name", {.nodeName = "a x=\"1\"/><Id_Fak>999</Id_Fak><b"}, true},
      {"undeclared prefix", {.nodeName = "s:kod"}, true},
      {"two colons", {.nodeName = "a:b:c"}, true},
      {"xmlns as element prefix", {.nodeName = "xmlns:kod"}, true},
      {"bytes not UTF-8",
       {.nodeName = "\xC8"
                    "ervenka"},
       true},
      {"letter outside windows-1250", {.nodeName = "n\xE4\xB8\xAD"}, true, false},
      {"Czech letters", {.nodeName = "Čárka", .nodeValue = "Ř"}, false},
      {"name ends at NUL", {.nodeName = std::string("Servis\0 x", 9), .nodeValue = "A"}, false},
      {"attribute blank", {.nodeName = "Servis", .Attributes = attribute("a b", "x")}, true},
      {"attribute undeclared prefix", {.nodeName = "Servis", .Attributes = attribute("s:typ", "x")}, true},
      {"empty prefix namespace", {.nodeName = "Servis", .Attributes = attribute("xmlns:s", "")}, true},
      {"namespace no URI", {.nodeName = "Servis", .Attributes = attribute("xmlns:s", "a b")}, true},
      {"rebinding xml", {.nodeName = "Servis", .Attributes = attribute("xmlns:xml", "urn:x")}, true},
      {"declaring xmlns", {.nodeName = "Servis", .Attributes = attribute("xmlns:xmlns", "urn:x")}, true},
      {"xmlns namespace",
       {.nodeName = "Servis", .Attributes = attribute("xmlns", "http://www.w3.org/2000/xmlns/")},
       true},
      {"declared prefix",
       {.nodeName = "Servis",
        .childNodes = std::vector<HostNode>{{.nodeName = "s:kod", .nodeValue = "1"}},
        .Attributes = attribute("xmlns:s", "urn:servis")},
       false,
       true},
      {"default namespace", {.nodeName = "Servis", .Attributes = attribute("xmlns", "urn:servis")}, false},
      {"attribute value of any bytes",
       {.nodeName = "Servis", .Attributes = attribute("typ", "\"<&>\x01\xE8\r\n\t\xEF\xBF\xBF")},
       false},
      {"xml prefix", {.nodeName = "Servis", .Attributes = attribute("xml:lang", "cs")}, false},
  };
  const Int id = store_shared_invoice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExportInputs& in = object->writer.exports;
    in._head_other = std::vector<HostNode>{c.node};
    in._isDoc_head.reset();
    in._isDoc_Item.reset();
    stand_on(id);
    std::vector<std::pair<std::string, Outcome>> outcomes = export_all(id);
    std::erase_if(outcomes, [](const auto& o) { return o.first.starts_with("ISDOC"); });
    expect_sound(outcomes, c.refused);
    // The e-invoice's header and line extension nodes, kept for the invoice's job order.
    in._head_other.reset();
    HostNode extension = c.node;
    extension.nodeValue = "Z000123";
    for (const bool in_line : {false, true}) {
      SCOPED_TRACE(in_line ? "line extension" : "header extension");
      (in_line ? in._isDoc_Item : in._isDoc_head) = std::vector<HostNode>{extension};
      (in_line ? in._isDoc_head : in._isDoc_Item).reset();
      stand_on(id);
      // The documents that embed the e-invoice stop with it; the others do not see the nodes.
      std::vector<std::pair<std::string, Outcome>> with_isdoc = export_all(id);
      std::vector<std::pair<std::string, Outcome>> without;
      for (auto it = with_isdoc.begin(); it != with_isdoc.end();) {
        const bool embeds = it->first == "ISDOC 5.2.3" || it->first.ends_with("embedded");
        if (embeds) {
          ++it;
        } else {
          without.push_back(*it);
          it = with_isdoc.erase(it);
        }
      }
      expect_sound(with_isdoc, c.isdoc_refused.value_or(c.refused));
      expect_sound(without, false);
    }
    in._isDoc_head.reset();
    in._isDoc_Item.reset();
  }
}

}  // namespace
}  // namespace dilna::testing
