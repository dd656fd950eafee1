#pragma once
// New GUIDs through libuuid, whose headers stay in guid.cpp.
#include <string>

namespace dilna::io {

// A new random GUID in upper case, 36 characters ("6B29FC40-CA47-1067-B31D-00DD010662DA").
std::string new_guid();

}  // namespace dilna::io
