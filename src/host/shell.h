#pragma once
// The station's shell: opens a file or a web address with the program the station has for
// it (a browser for a page). The address goes over as one argument; no command line is built
// from it.
#include <string>

namespace dilna {

struct ShellRequest {
  std::string file;  // a file name or an address
  std::string verb = "open";
  std::string parameters;
  std::string folder;   // working folder; empty: none
  int window_mode = 1;  // 1 a normal window
  long owner_window = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Hands the request over; what the station then does is not reported back.
  virtual void execute(const ShellRequest& request) = 0;
};

}  // namespace dilna
