#pragma once
// Starting other programs: the arguments go to the program as they are, never through a
// command line, so no character in them is read as a command.
#include <string>
#include <vector>

namespace dilna::io {

// Starts `program` with `arguments` and does not wait for it. The program is found on the
// search path when the name has no folder. Returns 0 on success, else the system's error
// number.
int start_program(const std::string& program, const std::vector<std::string>& arguments);

// Starts it and waits; the program's exit code, or -1 when it could not start.
int run_program(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace dilna::io
