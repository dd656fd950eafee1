// The EasyPos register's answer file, out.dat.
#include <string_view>

#include "accounting/fiscal/easypos_driver.h"
#include "fuzz/readers.h"

void dilna::fuzz::easypos_answer(std::string_view input) { (void)dilna::read_easypos_answer(input); }
