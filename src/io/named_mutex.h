#pragma once
// A named mutex between the processes of this machine: the first to create a name owns it
// for as long as it lives.
#include <string>

namespace dilna::io {

// Creates the named mutex and keeps it for the life of the process; false when another
// process, or this one, holds the name already.
bool create_named_mutex(const std::string& name);

}  // namespace dilna::io
