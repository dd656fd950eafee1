#pragma once
// General utilities of the user interface and of amounts: the VAT of an amount by the
// application's defaults, an amount as text, a composed message box and the bell.
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

struct Context;

// The VAT of an amount. Method 3 gives 0; a method other than 1 or 2, a rounding other than 1
// to 4 or missing decimals take the host's defaults. Rounding 1 is towards plus infinity and
// 3 towards minus infinity.
Decimal dph(const Context& context, const Decimal& amount, const Decimal& rate, int method, int rounding,
            std::optional<int> decimals);

// "1 234,50 Kč": two decimals, thousands apart by blanks, the host's decimal point and
// currency symbol; empty text for a value that is not a number.
std::string ytoc(const Context& context, const Value& amount);

// A message box of up to seven text parts joined by blank lines; the next-to-last argument is
// the style, the last the caption (a text, or -1 for the main window's). The box's answer, or
// 0 after a refusal of the arguments, which goes to the host's error handler.
int cmbx(Context& context, const std::vector<Value>& arguments);

// The bell with the sound "zvuky\<name>.waw" of the program folder when it exists, else the
// default bell; Chime rings it `times` times.
void fbeep(Context& context, const std::string& name);
void Chime(Context& context, std::optional<int> times = {});

}  // namespace dilna
