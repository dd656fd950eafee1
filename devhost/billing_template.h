#pragma once
// The stand-in installation's request template of the first distributor's billing-state
// service: an invented SOAP envelope with the three placeholders that the module fills.
#include <filesystem>
#include <string_view>

namespace dilna::devhost {

extern const std::string_view sample_billing_template;

// Writes the template where the module reads it: "..\_400\xml\_fakturace.xml" from the
// host's program folder.
void write_billing_template(const std::filesystem::path& program_folder);

}  // namespace dilna::devhost
