// The text of a number and the number a text spells: the rules shared by the
// string operations and by file input and output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bomp::data {

// Single: 6 significant digits, exponent letter E. Double: 15 digits, D.
enum class NumberClass { Single, Double };

// BlankOrMinus: a blank before zero and positive numbers (number text).
// MinusOnly: nothing before them (file output).
enum class SignStyle { BlankOrMinus, MinusOnly };

// The decimal text of a finite number: 5 -> " 5", 0.5 -> " .5",
// 1234567 -> " 1.23457E+06", 10^15 in the double class -> " 1D+015".
std::string FormatNumber(double value, NumberClass numberClass, SignStyle signStyle);

struct ParsedNumber {
  long double value = 0.0L;  // an extended value: ext::FromLongDouble takes it back exactly
  NumberClass numberClass = NumberClass::Single;
};

// Reads a decimal number at the start of `text` (blanks skipped, optional
// sign, digits with one point, optional E/D exponent); what follows the
// number is ignored. Nothing when there is no number or it is out of range of
// its class. Leaves the floating-point flags as it found them.
std::optional<ParsedNumber> ParseNumber(std::string_view text);

// The radix of a text starting "&H" or "&h" (16) or "&O" or "&o" (8), or 0.
int RadixPrefix(std::string_view text);

// The unsigned number that the digits of `base` at the start of `digits`
// spell, formed in double precision; digits stop at the first other byte
// (none gives 0). Many digits give infinity.
double UnsignedRadixValue(std::string_view digits, int base);

}  // namespace bomp::data
