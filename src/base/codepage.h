#pragma once
// The code pages of files and wires. Inside the system all text is UTF-8; Windows-1250 and
// Kamenický (code page 895) exist only where a file or a peer needs them.
#include <string>
#include <string_view>

namespace dilna::codepage {

// UTF-8 to Windows-1250. A character the code page lacks, and a byte that is not UTF-8, become "?".
std::string to_cp1250(std::string_view utf8);
// The same for XML text: a character the code page lacks becomes a character reference "&#269;",
// so that nothing is lost. A byte that is not UTF-8 still becomes "?".
std::string to_cp1250_xml(std::string_view utf8);
// Windows-1250 to UTF-8. The five bytes the code page leaves undefined become "?".
std::string from_cp1250(std::string_view bytes);
// Whether Windows-1250 leaves the byte undefined: 0x81, 0x83, 0x88, 0x90 and 0x98.
bool undefined_in_cp1250(unsigned char byte);

// UTF-8 to Kamenický and back, by a table of our own. Unknown characters become "?".
std::string to_kamenicky(std::string_view utf8);
std::string from_kamenicky(std::string_view bytes);

}  // namespace dilna::codepage
