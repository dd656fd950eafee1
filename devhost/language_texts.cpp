/*
 * Looks up the Czech wording that the host shows, by key. One table is built in the program, and a
 * default-made LanguageTexts starts from its own copy of it, so a text changed through set stays
 * in that object and does not reach the shared table. Many texts are pieces of a sentence to be
 * joined around a value: a blank at their beginning or end is part of the wording, and trimming it
 * would run words together.
 */
#include "devhost/language_texts.h"

namespace dilna::devhost {

const std::map<std::string, std::string>& czech_texts() {
  // Built on the first call and kept until the program ends, so the returned reference stays good,
  // and a caller that runs during static initialisation still finds the table filled.
  static const std::map<std::string, std::string> texts = {
      {"1061213", "Firemní sestavy"},
      {"QOR64", "Nová zakázka"},
      {"QOR296", "Drobný materiál"},
      // The final bill's headings.
      {"QOR74", "Práce"},
      {"QOR87", "Rezervovaný materiál"},
      {"QOR101", "Objednaný materiál"},
      {"QOR110", "Vydaný materiál"},
      {"QOR111", "Sklad "},
      {"10620850", "Automat"},
      {"10664", "Správce systému"},
      {"NUV1", "Není zadán doklad."},
      {"NUV2", "Upozornění"},
      {"NUV3", "Chyba"},
      {"NUV4", "Faktura "},
      {"NUV5", " nebyla nalezena."},
      {"NUV6", " je zaúčtována v minulém měsíci, nelze ji stornovat."},
      {"NUV7", " je již stornována, dobropisována nebo otevřena ke změně."},
      {"NUV8", " je uhrazena, nelze ji stornovat."},
      {"NUV10", "Storno faktury "},
      {"NUV11", " ze dne "},
      {"NUV12", "Dobropis k faktuře "},
      {"NUV88", "Nesouhlasí DPH základní sazby (zaokrouhlení nahoru na "},
      {"NUV89", " des. míst)."},
      {"NUV90", "Nesouhlasí DPH základní sazby (bez zaokrouhlení)."},
      {"NUV91", "Nesouhlasí DPH základní sazby (zaokrouhlení dolů na "},
      {"NUV92", " des. míst, dolů)."},
      {"NUV93", "Nesouhlasí DPH základní sazby (matematické zaokrouhlení na "},
      {"NUV94", "Nesouhlasí DPH snížené sazby (zaokrouhlení nahoru na "},
      {"NUV95", " des. míst)."},
      {"NUV96", "Nesouhlasí DPH snížené sazby (bez zaokrouhlení)."},
      {"NUV97", "Nesouhlasí DPH snížené sazby (zaokrouhlení dolů na "},
      {"NUV98", "Nesouhlasí DPH snížené sazby (matematické zaokrouhlení na "},
      {"NUV100", " je zaúčtována a odúčtování není povoleno."},
      {"NUV136", "Kontrola před uzávěrkou"},
      {"NUV137", "Doklad "},
      {"NUV138", "] ze dne "},
      {"NUV139", ": účet není v účtovém rozvrhu: "},
      {"NUV141", ": středisko není v číselníku: "},
      {"NUV142", ": závod není v číselníku: "},
      {"NUV143", ": účetní doklad není vyrovnaný."},
      {"NUV144", "Řádek "},
      {"NUV145", "] nemá účetní doklad."},
      {"NUV146", "Faktura "},
      {"NUV147", " není zaúčtována."},
      {"NUV148", "Faktura "},
      {"NUV149", " nemá zaúčtovanou DPH."},
      {"NUV150", "Pokladní doklad "},
      {"NUV151", "Účetní tabulky nejsou otevřeny."},
      {"QOR30419", "Tabulku nelze otevřít"},
  };
  return texts;
}

std::string LanguageTexts::PS(std::string_view key) const {
  // The map is ordered by std::less<>, which lets find compare the string_view with the stored
  // keys without making a string first.
  auto it = texts_.find(key);
  // NUV3 gives "Chyba"; NUV9, which the table does not have, comes back as "NUV9".
  return it == texts_.end() ? std::string(key) : it->second;
}

}  // namespace dilna::devhost
