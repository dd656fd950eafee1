#pragma once
// General utilities: Czech letters without diacritics, a value selector, number texts, code
// pages, a single instance between processes and a mail link.
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

struct Context;

// The text with the Czech letters "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž" without their marks.
std::string bezdiakr(std::string_view text);

// The result of the first case equal to the value (two nulls are equal): `pairs` holds cases
// and results in turn; an odd last element is the default; nothing found gives null.
Value ccase(const Value& value, const std::vector<Value>& pairs);

// A number as trimmed text rounded to a whole number.
std::string AlltStr(const Decimal& number);
// The numeric value of a text: "." and "," both the decimal point, reading stops at the first
// character that is not part of a number; 0 without one.
Decimal ctoy(std::string_view text);

// Text to the Kamenický code page and back.
std::string ccptokam(std::string_view text);
std::string kamtoccp(std::string_view bytes);

// True for the first process that asks for the name; it keeps it while it runs.
bool FirstInstance(const std::string& name);

// Opens the default mail program on "mailto:" + address through the station's shell, in a
// normal window. The link goes over as one argument, never as part of a command line. False
// when the station has no shell.
bool StartEmail(Context& context, const std::string& address);

}  // namespace dilna
