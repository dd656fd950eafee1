#pragma once
// Stock movements of job orders. Like labour positions, a movement written on a parent order
// carries its own share and prices (ending in "c") and one set per derived-order slot.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace skarty {
inline constexpr Field<Text> czak{"czak", 8};             // order of the movement
inline constexpr Field<Int> id{"id", 11};                 // movement id
inline constexpr Field<Int> sklad_id{"sklad_id", 11};     // warehouse (997 free issue)
inline constexpr Field<Int> poloz_id{"poloz_id", 11};     // stock card id
inline constexpr Field<Text> sjkpov{"sjkpov", 20};        // part number
inline constexpr Field<Text> scislo{"scislo", 20};        // stock number of the part
inline constexpr Field<Text> snazev{"snazev", 50};        // name of the part
inline constexpr Field<Text> snazed{"snazed", 50};        // second name
inline constexpr Field<Text> sjedno{"sjedno", 3};         // unit
inline constexpr Field<Decimal> spocet{"spocet", 10, 3};  // quantity, negative for an issue
inline constexpr Field<Int> skod{"skod", 11};             // movement code; 27 stays off the bill
#define DILNA_SLOT_FIELDS(s)                                     \
  inline constexpr Field<Decimal> kulc##s{"kulc" #s, 5, 3};      \
  inline constexpr Field<Decimal> skcena##s{"skcena" #s, 14, 4}; \
  inline constexpr Field<Decimal> socena##s{"socena" #s, 14, 4}; \
  inline constexpr Field<Decimal> sslev##s{"sslev" #s, 6, 2};
DILNA_SLOT_FIELDS(c)
DILNA_SLOT_FIELDS(1)
DILNA_SLOT_FIELDS(2)
DILNA_SLOT_FIELDS(3)
DILNA_SLOT_FIELDS(4)
DILNA_SLOT_FIELDS(5)
DILNA_SLOT_FIELDS(6)
#undef DILNA_SLOT_FIELDS
// The order's own base price and discount carry no suffix.
inline constexpr Field<Decimal> socena{"socena", 14, 4};
inline constexpr Field<Decimal> sslev{"sslev", 6, 2};
inline constexpr Field<Decimal> scena{"scena", 14, 4};  // unit purchase price
inline constexpr Field<Int> typdph{"typdph", 11};       // VAT type
inline constexpr Field<Int> skupina{"skupina", 11};     // operation or discount group
inline constexpr Field<Int> bmech{"bmech", 11};         // mechanic number
inline constexpr Field<Text> cvyd{"cvyd", 6};           // issue slip number
inline constexpr Field<Text> c_dokl{"c_dokl", 15};      // issue document number
inline constexpr Field<Date> ddat{"ddat"};              // movement date
inline constexpr Field<Text> paket{"paket", 15};        // package code
inline constexpr Field<Int> zak_nora{"zak_nora", 11};
inline constexpr Field<Decimal> sbcena{"sbcena", 14, 4};
inline constexpr Field<Int> ajobs_id{"ajobs_id", 11};  // job of the order
// The fields of each slot: the owning order's own (0) and those of derived-order slots 1 to 6.
// The order's own base price and discount are the unsuffixed fields.
struct SlotFields {
  const Field<Decimal>* share;
  const Field<Decimal>* net_price;
  const Field<Decimal>* base_price;
  const Field<Decimal>* discount;
};
inline constexpr SlotFields slots[] = {{&kulcc, &skcenac, &socena, &sslev},   {&kulc1, &skcena1, &socena1, &sslev1},
                                       {&kulc2, &skcena2, &socena2, &sslev2}, {&kulc3, &skcena3, &socena3, &sslev3},
                                       {&kulc4, &skcena4, &socena4, &sslev4}, {&kulc5, &skcena5, &socena5, &sslev5},
                                       {&kulc6, &skcena6, &socena6, &sslev6}};

inline constexpr Tag ID{"ID", id};
inline constexpr Tag CZAK_A{"czak_a", czak};
inline constexpr FieldInfo fields[] = {
    czak,    id,      sklad_id, poloz_id, sjkpov,  scislo,   snazev,  snazed,  sjedno, spocet,  skod,
    kulcc,   skcenac, socenac,  sslevc,   kulc1,   skcena1,  socena1, sslev1,  kulc2,  skcena2, socena2,
    sslev2,  kulc3,   skcena3,  socena3,  sslev3,  kulc4,    skcena4, socena4, sslev4, kulc5,   skcena5,
    socena5, sslev5,  kulc6,    skcena6,  socena6, sslev6,   socena,  sslev,   scena,  typdph,  skupina,
    bmech,   cvyd,    c_dokl,   ddat,     paket,   zak_nora, sbcena,  ajobs_id};
inline constexpr Tag tags[] = {ID, CZAK_A};
inline constexpr TableDef table{"skarty", fields, tags, "id", home::stock};
}  // namespace skarty

namespace _skarty {
using namespace skarty;
inline constexpr TableDef table{"_skarty", skarty::fields, skarty::tags, "id", home::stock_archive};
}  // namespace _skarty

// The movements one bill run takes, the parent's shared movements included.
namespace c_skarty {
using namespace skarty;
inline constexpr TableDef table{"c_skarty", skarty::fields};
}  // namespace c_skarty

}  // namespace dilna
