#pragma once
// One row of the companion: "BASE;MOD1;MOD2" in, the five texts and the
// message out, as the window would show them.

#include "brindelor/tariff/separators.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brindelor::tools {

// The rate of a modifier option by its caption; "" is "effacer" too.
std::optional<float> modifierRate(std::string_view caption);

// The options' captions as the groups list them: "O, 9, I, X, K, effacer".
std::string modifierCaptions();

// A text for a message, between « »: control characters and bytes that are
// not UTF-8 as \xNN, cut after 40 bytes at a character's end.
std::string quoted(std::string_view s);

struct RowResult {
    std::array<std::string, 5> fields; // unwritten ones stay empty
    std::string message;               // the error's text, "" on success
};

// Why a row is refused, in French; empty when the row is well formed.
struct RowError {
    std::string reason;
};

// Runs one row (without its line end). Refused, returning false with the
// reason in error: a NUL byte or bytes that are not UTF-8, more than three
// fields, an unknown modifier, a base that the entry would not keep as a
// paste (two decimal separators, a sign among the digits). Otherwise fills
// result: a base without a digit reads 0, as in the window.
bool runRow(std::string_view row, const Separators& seps, RowResult& result, RowError& error);

// Appends "TAUX;VALEUR_13;VALEUR_14;VALEUR_14_JO;DELTA;MESSAGE\n".
void appendRow(std::string& out, const RowResult& result);

} // namespace brindelor::tools
