#pragma once
// The whole part of an amount in Czech words, from the installation's word table `castky`.
#include <array>

#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

struct Context;

// The words of the digits 1 to 9, as the word table holds them.
struct DigitWords {
  Text jedn, desa, desi, sta, tisi, tisa, mili, mila;
};
using WordTable = std::array<DigitWords, 9>;

// The words appended field after field, without separators, after one leading blank. The
// amount is rounded to hundredths and spelled as its absolute value; the hundredths are not
// spelled. Beyond 999 999 999.99 the nine digit positions cannot hold it: empty text.
Text amount_in_words(const WordTable& words, const Decimal& amount);

// `castka_slovy`: the same with the word table of the accounting free folder; empty when the
// table is missing, holds no records or cannot be read. The table is closed in every case.
Text castka_slovy(Context& context, const Decimal& PHODNOTA);

}  // namespace dilna
