#pragma once
// The totals of the final bill: eight families of the same nineteen members, and the few
// single amounts around them. Clearing sets every one to zero.
#include <array>

#include "base/decimal.h"

namespace dilna {

// VAT classes of the bill: the basic, reduced and second reduced rate, and no VAT.
enum class VatClass { basic = 0, reduced = 1, none = 2, second_reduced = 3 };

// One family: per VAT class the base before discount, the discount and the value after it,
// their sums over the classes, and the VAT of the three taxed classes with its sum.
struct TotalsFamily {
  std::array<Decimal, 4> zakl{};     // indexed by VatClass: zakl1, zakl2, zakl0, zakl5
  std::array<Decimal, 4> sleva{};    // sleva1, sleva2, sleva0, sleva5
  std::array<Decimal, 4> posleve{};  // posleve1, posleve2, posleve0, posleve5
  Decimal predslevou;                // sums over the classes
  Decimal sleva_sum;
  Decimal posleve_sum;
  std::array<Decimal, 4> dan{};  // dan1, dan2, (unused for class 0), dan5
  Decimal dan_sum;

  static constexpr std::size_t at(VatClass c) { return static_cast<std::size_t>(c); }
  Decimal& zakl_of(VatClass c) { return zakl[at(c)]; }
  Decimal& sleva_of(VatClass c) { return sleva[at(c)]; }
  Decimal& posleve_of(VatClass c) { return posleve[at(c)]; }
  Decimal& dan_of(VatClass c) { return dan[at(c)]; }
  const Decimal& zakl_of(VatClass c) const { return zakl[at(c)]; }
  const Decimal& sleva_of(VatClass c) const { return sleva[at(c)]; }
  const Decimal& posleve_of(VatClass c) const { return posleve[at(c)]; }
  const Decimal& dan_of(VatClass c) const { return dan[at(c)]; }
};

struct BillTotals {
  TotalsFamily prac;  // labour positions
  TotalsFamily mate;  // issued material
  TotalsFamily reze;  // reservations
  TotalsFamily obje;  // purchase orders
  TotalsFamily reob;  // reservations and purchase orders together
  TotalsFamily maro;  // material with reservations and purchase orders
  TotalsFamily zaka;  // labour with material
  TotalsFamily zaro;  // final values of the bill

  Decimal prac_nakup;  // purchase value of the labour
  Decimal prac_mj, prac_sleva_mj;
  Decimal obje_sklposleve;
  Decimal zaro_vcdph;                  // final amount with VAT
  std::array<Decimal, 4> fina_zakl{};  // financial items by VatClass
  Decimal koncova_cena;                // final price
  Decimal zaokrouhleni;                // its rounding
  // The values before the tax bases of deposits are deducted.
  Decimal zaro_zakl1_bz, zaro_posleve1_bz, zaro_posleve_bz, zaro_predslevou_bz, zaro_dan_bz, zaro_dan1_bz,
      koncova_cena_bz, zaokrouhleni_bz;
  // Contract price and exchange difference of deposits.
  bool lSmluvniCena = false;
  Decimal ySmluvniCena;
  Decimal yKurzovy_rozdil;
};

}  // namespace dilna
