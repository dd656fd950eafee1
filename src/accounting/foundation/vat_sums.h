#pragma once
// The working values of a write's VAT computation: what the writers sum per VAT class while
// they walk the item lines, and what the VAT check reads afterwards. One struct lives for the
// write; the suffixes of the names the sums are known by are noted at each class.
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

// The sums of one VAT class.
struct VatClassSums {
  Decimal nZak;   // base of the ordinary rows: their amounts during the walk, the base after the split
  Decimal nDPH;   // VAT of the ordinary rows, rounded to 2 decimals
  Decimal nZakz;  // deposits this document applies: their amounts during the walk, then their base
  Decimal nDPHz;  // VAT of those deposit rows
};

struct VatWorkingValues {
  Decimal nZak_0;               // zero-rate amounts
  VatClassSums basic;           // `_22`: nZak_22, nDPH_22, nZakz_22, nDPHz_22
  VatClassSums reduced;         // `_5`
  VatClassSums second_reduced;  // `_zvl`
  Decimal Cast_uplat_zalohy;    // applied deposits with VAT, home currency
  Decimal Cast_uplat_zal_cm;    // the same in the document's foreign currency
  Int nRadek = 1;               // the line being walked
};

// The VAT calculator's method that belongs to a document's VAT mode `_druh_vyp_dph` (the
// writer's `lnDPH_TCal`): -1 coefficient, 1 through the base, 5 and 6 the Czech and Slovak
// coefficients; 0, -2 and anything else from the amount without VAT.
int calculator_mode(Int druh_vyp_dph);

}  // namespace dilna
