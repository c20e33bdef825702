/*
 * Implements a calculator state machine over Extended values. digit, decimalPoint and backspace
 * edit a typed entry, held as integer and fraction digit strings, and reparse it into value_ after
 * each change. setOperator, equals and percent combine value_ with accumulator_ under the pending
 * operator. typing_ marks whether value_ comes from the entry. A TariffError from the arithmetic
 * sets error_, after which every editing call returns false and the display shows the error
 * caption until reset or clear.
 */
#include "brindelor/form/calculator_engine.h"

#include "brindelor/tariff/errors.h"
#include "brindelor/tariff/number_text.h"

namespace brindelor::form {

namespace {
const Extended kHundred = Extended::fromInt64(100);
}

// Returns every field to its idle state, including the error flag; no other method clears error_.
void CalculatorEngine::reset(Extended start)
{
    value_ = start;
    accumulator_ = Extended();
    pending_ = Op::None;
    typing_ = false;
    intDigits_.clear();
    fracDigits_.clear();
    hasPoint_ = false;
    error_ = false;
}

void CalculatorEngine::clear() { reset(); }

// Only the first key of an entry starts a fresh "0" entry and zeroes value_, so a digit after an
// operator or equals replaces the shown result instead of appending to it.
void CalculatorEngine::startTyping()
{
    if (typing_)
        return;
    typing_ = true;
    // assign(1, '0') rather than = "0": g++ 12 at -O3 warns falsely (-Wrestrict) on the latter.
    intDigits_.assign(1, '0');
    fracDigits_.clear();
    hasPoint_ = false;
    value_ = Extended();
}

// Example: intDigits_ "12" and fracDigits_ "05" give the digits "1205" with exponent -2, that is
// 12.05.
void CalculatorEngine::parseTyped()
{
    // At most kMaxDigits digits: never beyond the extended range.
    value_ = Extended::fromDecimal(false, intDigits_ + fracDigits_, -static_cast<std::int64_t>(fracDigits_.size()));
}

bool CalculatorEngine::digit(int d)
{
    if (error_ || d < 0 || d > 9)
        return false;
    startTyping();
    // onlyZero means the entry is a bare "0" with no point, which the next digit replaces instead
    // of extending. A leading "0" counts as no digit, so "0.05" counts 2. onlyZero skips the limit
    // because replacing never grows the count.
    const bool onlyZero = intDigits_ == "0" && !hasPoint_;
    const std::size_t count = (intDigits_ == "0" ? 0 : intDigits_.size()) + fracDigits_.size();
    if (!onlyZero && count >= kMaxDigits)
        return false;
    const char c = static_cast<char>('0' + d);
    if (hasPoint_)
        fracDigits_ += c;
    else if (onlyZero)
        intDigits_ = std::string(1, c);
    else
        intDigits_ += c;
    parseTyped();
    return true;
}

bool CalculatorEngine::decimalPoint()
{
    if (error_)
        return false;
    startTyping();
    if (hasPoint_)
        return false;
    // The point alone leaves the value unchanged, so no reparse is needed.
    hasPoint_ = true;
    return true;
}

bool CalculatorEngine::backspace()
{
    if (error_ || !typing_)
        return false;
    // Undo mirrors typing: fraction digits go first, then the point, then integer digits. A single
    // nonzero integer digit falls back to "0", and a bare "0" has nothing left to remove.
    if (!fracDigits_.empty())
        fracDigits_.pop_back();
    else if (hasPoint_)
        hasPoint_ = false;
    else if (intDigits_.size() > 1)
        intDigits_.pop_back();
    else if (intDigits_ != "0")
        intDigits_.assign(1, '0');
    else
        return false;
    parseTyped();
    return true;
}

// Op::None passes b through unchanged. A TariffError from the arithmetic sets the sticky error
// flag instead of escaping.
bool CalculatorEngine::apply(Extended a, Op op, Extended b, Extended& z)
{
    try {
        switch (op) {
        case Op::Add: z = a + b; break;
        case Op::Subtract: z = a - b; break;
        case Op::Multiply: z = a * b; break;
        case Op::Divide: z = a / b; break;
        case Op::None: z = b; break;
        }
        return true;
    } catch (const TariffError&) {
        error_ = true;
        return false;
    }
}

bool CalculatorEngine::setOperator(Op op)
{
    if (error_)
        return false;
    // Chaining: for 2 + 3 *, the pending Add is completed with the typed 3, so value_ becomes 5
    // and then becomes the accumulator for the Multiply.
    if (pending_ != Op::None && typing_) {
        Extended z;
        if (!apply(accumulator_, pending_, value_, z))
            return false;
        value_ = z;
    }
    // A second operator in a row only replaces the first.
    if (pending_ == Op::None || typing_)
        accumulator_ = value_;
    pending_ = op;
    typing_ = false;
    return true;
}

bool CalculatorEngine::equals()
{
    if (error_)
        return false;
    if (pending_ != Op::None) {
        Extended z;
        if (!apply(accumulator_, pending_, value_, z))
            return false;
        value_ = z;
    }
    // A repeated equals finds no pending operator and leaves value_ as it is.
    pending_ = Op::None;
    typing_ = false;
    return true;
}

bool CalculatorEngine::percent()
{
    if (error_)
        return false;
    Extended z;
    try {
        // Completes the pending operation with value_ read as a percentage. With 200 pending and
        // 10 typed: Add gives 220, Subtract 180, Multiply 20 and Divide 2000. With nothing
        // pending, 50 gives 0.5.
        switch (pending_) {
        case Op::None: z = value_ / kHundred; break;
        case Op::Add: z = accumulator_ + accumulator_ * value_ / kHundred; break;
        case Op::Subtract: z = accumulator_ - accumulator_ * value_ / kHundred; break;
        case Op::Multiply: z = accumulator_ * value_ / kHundred; break;
        case Op::Divide: z = accumulator_ / value_ * kHundred; break;
        }
    } catch (const TariffError&) {
        error_ = true;
        return false;
    }
    value_ = z;
    pending_ = Op::None;
    typing_ = false;
    return true;
}

std::string CalculatorEngine::displayText(const Separators& seps) const
{
    if (error_)
        return "Erreur";
    if (!typing_)
        return generalText(value_, seps.decimal);
    // While typing, the raw digits are shown, so trailing fraction zeros and a bare trailing
    // separator stay visible.
    std::string text = intDigits_;
    if (hasPoint_)
        text += seps.decimal + fracDigits_;
    return text;
}

} // namespace brindelor::form
