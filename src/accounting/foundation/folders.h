#pragma once
// Suite paths of the accounting objects turned into paths of this machine.
#include <string>
#include <string_view>

namespace dilna {

struct Context;

// The real path of a suite path, against the host's program folder and drives.
std::string real_suite_path(const Context& context, std::string_view suite_path);

}  // namespace dilna
