/*
 * Implements the numeric entry and its drop-down calculator. Typed text goes through the tariff
 * entry rules one character at a time, and each focus change reformats the text. The panel's keys
 * drive a CalculatorEngine, whose accepted result is written back to the entry formatted. The text
 * shown while unfocused is cached in display_ and dropped whenever the text or the separators
 * change. The panel peer is created on first opening only. Free functions here lay out the key
 * grid and place the panel against the entry.
 */
#include "brindelor/form/calc_edit.h"

#include "brindelor/form/application.h"
#include "brindelor/form/platform.h"
#include "brindelor/form/text.h"

#include "brindelor/tariff/entry_rules.h"
#include "brindelor/tariff/errors.h"

#include <algorithm>

namespace brindelor::form {

namespace {

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool isTransient(FocusCause cause) { return cause == FocusCause::Transient; }

} // namespace

// The last three numbers are row, column and column span in the five-by-four grid. The 0 key spans
// two columns of the bottom row, leaving column 2 to the point and column 3 to equals. The point
// has no fixed caption; decimalCaption() supplies the current separator.
const CalculatorKeyInfo kCalculatorKeys[19] = {
    {CalculatorKey::Clear, "C", "Effacer tout (C ou Suppr)", "Effacer", "keyClear", 0, 0, 1},
    {CalculatorKey::Backspace, "\u2190", "Effacer le dernier chiffre (Retour arri\u00e8re)", "Retour arri\u00e8re",
     "keyBackspace", 0, 1, 1},
    {CalculatorKey::Percent, "%", "Pourcentage, reporte le r\u00e9sultat (%)", "Pourcentage", "keyPercent", 0, 2, 1},
    {CalculatorKey::Divide, "\u00f7", "Diviser (/)", "Diviser", "keyDivide", 0, 3, 1},
    {CalculatorKey::Multiply, "\u00d7", "Multiplier (*)", "Multiplier", "keyMultiply", 1, 3, 1},
    {CalculatorKey::Subtract, "\u2212", "Soustraire (-)", "Soustraire", "keySubtract", 2, 3, 1},
    {CalculatorKey::Add, "+", "Additionner (+)", "Additionner", "keyAdd", 3, 3, 1},
    {CalculatorKey::Digit0, "0", "Chiffre 0", "Z\u00e9ro", "key0", 4, 0, 2},
    {CalculatorKey::Digit1, "1", "Chiffre 1", "Un", "key1", 3, 0, 1},
    {CalculatorKey::Digit2, "2", "Chiffre 2", "Deux", "key2", 3, 1, 1},
    {CalculatorKey::Digit3, "3", "Chiffre 3", "Trois", "key3", 3, 2, 1},
    {CalculatorKey::Digit4, "4", "Chiffre 4", "Quatre", "key4", 2, 0, 1},
    {CalculatorKey::Digit5, "5", "Chiffre 5", "Cinq", "key5", 2, 1, 1},
    {CalculatorKey::Digit6, "6", "Chiffre 6", "Six", "key6", 2, 2, 1},
    {CalculatorKey::Digit7, "7", "Chiffre 7", "Sept", "key7", 1, 0, 1},
    {CalculatorKey::Digit8, "8", "Chiffre 8", "Huit", "key8", 1, 1, 1},
    {CalculatorKey::Digit9, "9", "Chiffre 9", "Neuf", "key9", 1, 2, 1},
    {CalculatorKey::Point, "", "S\u00e9parateur d\u00e9cimal (. ou ,)", "S\u00e9parateur d\u00e9cimal", "keyPoint", 4,
     2, 1},
    {CalculatorKey::Equals, "=", "\u00c9gal, reporte le r\u00e9sultat (Entr\u00e9e ou =)", "\u00c9gal", "keyEquals", 4,
     3, 1},
};

namespace {

constexpr int kCalculatorColumns = 4;
constexpr int kCalculatorRows = 5;

// Keys laid side by side with gaps only between them: span(4, w) is 4w plus 3 gaps.
constexpr int span(int keys, int length) { return keys * length + (keys - 1) * kCalculatorKeyGap; }

// The grid begins below the display row, with one margin above the display and one below it.
constexpr int kGridTop = kCalculatorMargin + kCalculatorKeyHeight + kCalculatorMargin;

} // namespace

Rect calculatorDisplayRect()
{
    return {kCalculatorMargin, kCalculatorMargin, span(kCalculatorColumns, kCalculatorKeyWidth), kCalculatorKeyHeight};
}

Rect calculatorKeyRect(const CalculatorKeyInfo& key)
{
    // Each earlier column or row adds one key plus one gap. The width covers columnSpan keys and
    // the gaps inside them.
    return {kCalculatorMargin + key.column * (kCalculatorKeyWidth + kCalculatorKeyGap),
            kGridTop + key.row * (kCalculatorKeyHeight + kCalculatorKeyGap), span(key.columnSpan, kCalculatorKeyWidth),
            kCalculatorKeyHeight};
}

Rect calculatorClientRect()
{
    // A margin on each side of the four columns. The height is the grid's top, plus five rows,
    // plus a bottom margin.
    return {0, 0, 2 * kCalculatorMargin + span(kCalculatorColumns, kCalculatorKeyWidth),
            kGridTop + span(kCalculatorRows, kCalculatorKeyHeight) + kCalculatorMargin};
}

// The panel's right edge lines up with the entry's, below it, or above it when it would pass the
// area's bottom. It is then clamped into the area. max() keeps the lower bound from exceeding the
// upper one, so an oversized panel sticks to the area's left or top. Example: entry
// {100,500,80,20}, panel 120x150, area {0,0,800,600}: x = 60, y = 520, and 670 > 600, so y = 350.
Rect calculatorPlacement(Rect entry, int width, int height, Rect area)
{
    int x = entry.left + entry.width - width;
    int y = entry.top + entry.height;
    if (y + height > area.top + area.height)
        y = entry.top - height;
    x = std::clamp(x, area.left, std::max(area.left, area.left + area.width - width));
    y = std::clamp(y, area.top, std::max(area.top, area.top + area.height - height));
    return {x, y, width, height};
}

// The text read and written back in canonical form. Only an overflow becomes none; any other
// exception reaches the caller.
std::optional<std::string> formattedOnLeaving(std::string_view text, const Separators& seps)
{
    try {
        return entryFormat(entryRead(text, seps), seps);
    } catch (const FloatOverflowError&) {
        return std::nullopt;
    }
}

CalcEdit::CalcEdit(Form& owner, std::string name, Control* parent)
    : Control(&owner, Kind::CalcEdit, std::move(name), parent)
{
}

ControlPeer* CalcEdit::createPeer(Platform& platform) { return platform.createCalcEdit(*this); }

EntryPeer* CalcEdit::entry() const { return static_cast<EntryPeer*>(peer_); }

const Separators& CalcEdit::separators() const { return application().numberSettings(); }

// Empty while no native control exists.
std::string CalcEdit::Text() const { return entry() ? toUtf8(entry()->editText()) : std::string(); }

// Throws when the text cannot be read; valueOrZero and unfocusedText catch that.
Extended CalcEdit::Value() const { return entryRead(Text(), separators()); }

// Without a peer the value is dropped.
void CalcEdit::setValue(Extended value)
{
    if (entry())
        entry()->setEditText(toUtf16(entryFormat(value, separators())));
}

// A text beyond the range: the calculator starts from 0. Not as
// "Extended v; try { v = Value(); } catch ...": g++ 12 at -O2 drops the
// zero store before the throwing call, and v is then garbage.
Extended CalcEdit::valueOrZero() const
{
    try {
        return Value();
    } catch (const TariffError&) {
        return Extended();
    }
}

// Computed on first need and cached until textChanged or a separator change resets it. A failed
// read caches the raw edit text, so the read is not retried on each redraw.
const std::u16string& CalcEdit::unfocusedText() const
{
    if (!display_) {
        try {
            display_ = toUtf16(entryDisplayText(Value(), separators()));
        } catch (...) {
            // Beyond the extended range: the computation reports it; show the
            // text as it is meanwhile.
            display_ = entry() ? entry()->editText() : std::u16string();
        }
    }
    return *display_;
}

// The last kUnfocusedTail UTF-16 units. When the cut falls inside a surrogate pair, the start
// moves one unit right, giving one unit fewer.
std::u16string_view CalcEdit::unfocusedTail() const
{
    const std::u16string_view shown = unfocusedText();
    if (shown.size() <= kUnfocusedTail)
        return shown;
    std::size_t start = shown.size() - kUnfocusedTail;
    if (isLow(shown[start]))
        ++start; // not half a surrogate pair
    return shown.substr(start);
}

// Writes only when the canonical text differs, since setEditText moves the caret to the end.
void CalcEdit::reformat()
{
    if (!entry())
        return;
    const std::u16string old = entry()->editText();
    const std::optional<std::string> formatted = formattedOnLeaving(toUtf8(old), separators());
    if (!formatted)
        return; // left as typed; the computation reports the overflow
    std::u16string fresh = toUtf16(*formatted);
    if (fresh != old)
        entry()->setEditText(fresh);
}

// A transient focus change does nothing. Otherwise the text is reformatted and, unless a mouse
// gave the focus, wholly selected.
void CalcEdit::focusEntered(FocusCause cause)
{
    if (isTransient(cause))
        return;
    application().run([&] {
        reformat();
        if (cause != FocusCause::Mouse && entry())
            entry()->selectAllText();
    });
}

// Closes an open panel without taking its value, then reformats the text.
void CalcEdit::focusLeft(FocusCause cause)
{
    if (isTransient(cause))
        return;
    application().run([&] {
        closeCalculator();
        reformat();
    });
}

// Any edit makes the cached unfocused text stale.
void CalcEdit::textChanged() { display_.reset(); }

// The text is read with the old separators and rewritten only if the new ones would read another
// value, so its value survives the switch. The display cache is then dropped and redrawn, and an
// open panel is refreshed so that its point key shows the new separator.
void CalcEdit::numberSettingsChanged(const Separators& previous)
{
    if (entry()) {
        const std::string text = Text();
        try {
            const Extended kept = entryRead(text, previous);
            if (!(entryRead(text, separators()) == kept))
                entry()->setEditText(toUtf16(entryFormat(kept, separators())));
        } catch (const TariffError&) {
            // Beyond the extended range: left as it is, as on leaving.
        }
    }
    display_.reset();
    if (entry())
        entry()->displayChanged();
    if (panel_ && panel_->isOpen())
        panel_->refresh();
}

// Steps one character at a time, keeping a surrogate pair together; a trailing lone high surrogate
// goes alone. The first refused character stops the rest of the burst after its beep.
void CalcEdit::type(std::u16string_view typed)
{
    application().run([&] {
        for (std::size_t i = 0; i < typed.size();) {
            const std::size_t length = isHigh(typed[i]) && i + 1 < typed.size() ? 2 : 1;
            if (!typeCharacter(typed.substr(i, length)))
                return;
            i += length;
        }
    });
}

// The UTF-16 selection becomes byte offsets for entryType, which decides on the UTF-8 text. A
// refusal beeps and returns false.
bool CalcEdit::typeCharacter(std::u16string_view character)
{
    if (!entry())
        return false;
    const std::u16string old = entry()->editText();
    const EntryPeer::Selection sel = entry()->selection();
    const std::size_t byteStart = utf8Offset(old, sel.start);
    const std::size_t byteLength = utf8Offset(old, sel.start + sel.length) - byteStart;

    const std::string oldUtf8 = toUtf8(old);
    const TypingResult typed = entryType(oldUtf8, byteStart, byteLength, toUtf8(character), separators());
    if (!typed.accepted) {
        application().platform().beep();
        return false;
    }

    // Replace only the part that differs, as an ordinary edit, so that undo
    // and the caret behave as in any edit.
    const std::u16string fresh = toUtf16(typed.text);
    // Example: old "12" becomes "123": the prefix is 2 and the suffix 0, so "3" is inserted at 2,
    // replacing nothing.
    const std::size_t common = std::min(old.size(), fresh.size());
    std::size_t prefix = 0;
    while (prefix < common && old[prefix] == fresh[prefix])
        ++prefix;
    // The suffix is bounded by common - prefix, so it never overlaps the prefix.
    std::size_t suffix = 0;
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == fresh[fresh.size() - 1 - suffix])
        ++suffix;
    // Neither boundary splits a surrogate pair. A prefix ending after a high unit, or a suffix
    // starting at a low unit, gives back one unit.
    if (prefix > 0 && isHigh(old[prefix - 1]))
        --prefix;
    if (suffix > 0 && isLow(old[old.size() - suffix]))
        --suffix;

    // entryType's caret is a byte offset into the new text, mapped back to UTF-16.
    entry()->replaceTyped(prefix, old.size() - prefix - suffix,
                          std::u16string_view(fresh).substr(prefix, fresh.size() - prefix - suffix),
                          utf16Position(typed.text, typed.cursor));
    return true;
}

// Decided by the entry rules on the UTF-8 text the paste would leave.
bool CalcEdit::pasteKept(std::u16string_view resulting) const
{
    return entryPasteKept(toUtf8(resulting), separators());
}

void CalcEdit::pasteRefused() const { application().platform().beep(); }

// Escape and Enter count as handled and do nothing. Alt+Down with no other modifier opens the
// calculator; every other key goes on as false.
bool CalcEdit::keyDown(const Key& key)
{
    switch (key.code) {
    case Key::Code::Escape: // discarded, without a beep
    case Key::Code::Enter: return true;
    case Key::Code::Down:
        if (key.alt && !key.ctrl && !key.meta && !key.shift) {
            application().run([this] { openCalculator(); });
            return true;
        }
        return false;
    default: return false;
    }
}

// ---- The calculator ----------------------------------------------------

bool CalcEdit::calculatorOpen() const { return panel_ && panel_->isOpen(); }

// The engine restarts from the entry's value, or 0, at every opening, so an earlier calculation is
// dropped. Without a panel the engine is still reset, and creation is tried again at the next
// opening.
void CalcEdit::openCalculator()
{
    if (!panel_)
        panel_ = application().platform().createCalculator(*this); // on first use only
    engine_.reset(valueOrZero());
    if (panel_)
        panel_->popUp();
}

void CalcEdit::closeCalculator()
{
    if (calculatorOpen())
        panel_->close();
}

// Toggles the panel. The Mouse cause makes focusEntered reformat without selecting all.
void CalcEdit::dropDownClicked()
{
    application().run([this] {
        if (calculatorOpen()) {
            closeCalculator();
            return;
        }
        if (!Focused())
            SetFocus(FocusCause::Mouse);
        openCalculator();
    });
}

std::string CalcEdit::calculatorDisplay() const { return engine_.displayText(separators()); }

std::string CalcEdit::decimalCaption() const { return separators().decimal; }

// The engine's answers are ignored except those of = and %. Their success closes the panel and
// writes the result to the entry; an error stays shown in the open panel. The display is refreshed
// after every key.
void CalcEdit::calculatorPress(CalculatorKey key)
{
    application().run([&] {
        bool accept = false;
        switch (key) {
        case CalculatorKey::Point: engine_.decimalPoint(); break;
        case CalculatorKey::Add: engine_.setOperator(CalculatorEngine::Op::Add); break;
        case CalculatorKey::Subtract: engine_.setOperator(CalculatorEngine::Op::Subtract); break;
        case CalculatorKey::Multiply: engine_.setOperator(CalculatorEngine::Op::Multiply); break;
        case CalculatorKey::Divide: engine_.setOperator(CalculatorEngine::Op::Divide); break;
        case CalculatorKey::Equals: accept = engine_.equals(); break;
        case CalculatorKey::Percent: accept = engine_.percent(); break;
        case CalculatorKey::Clear: engine_.clear(); break;
        case CalculatorKey::Backspace: engine_.backspace(); break;
        // Relies on the digit keys following Digit0 in order: Digit7 minus Digit0 gives 7.
        default: engine_.digit(static_cast<int>(key) - static_cast<int>(CalculatorKey::Digit0)); break;
        }
        if (panel_)
            panel_->refresh();
        if (accept) {
            closeCalculator();
            setValue(engine_.value()); // shown formatted; nothing is computed
        }
    });
}

// While the panel is open, Escape and F4 close it. Tab closes it and passes the key on. Up and
// Down are swallowed, closing the panel with Alt. Enter, Backspace and Delete press =, the
// backspace key and C.
CalcEdit::KeyResult CalcEdit::calculatorKey(const Key& key)
{
    switch (key.code) {
    case Key::Code::Escape:
    case Key::Code::F4: closeCalculator(); return KeyResult::Handled;
    case Key::Code::Tab:
    case Key::Code::Backtab:
        // The focus moves on: close, and let the entry move it.
        closeCalculator();
        return KeyResult::PassOn;
    case Key::Code::Down:
    case Key::Code::Up:
        if (key.alt)
            closeCalculator();
        return KeyResult::Handled;
    case Key::Code::Enter: calculatorPress(CalculatorKey::Equals); return KeyResult::Handled;
    case Key::Code::Backspace: calculatorPress(CalculatorKey::Backspace); return KeyResult::Handled;
    case Key::Code::Delete: calculatorPress(CalculatorKey::Clear); return KeyResult::Handled;
    default: break;
    }
    // Every other key is swallowed while the panel is open.
    if (!key.plain() || key.text.size() != 1)
        return KeyResult::Handled;
    // Both '.' and ',' give the point, as does a one-unit decimal separator. Look-alike signs (−,
    // ×, x, ÷) give operators, and an unknown character is swallowed with no effect.
    const char16_t c = key.text[0];
    const std::u16string decimal = toUtf16(separators().decimal);
    if (c >= u'0' && c <= u'9')
        calculatorPress(static_cast<CalculatorKey>(static_cast<int>(CalculatorKey::Digit0) + (c - u'0')));
    else if (c == u'.' || c == u',' || (decimal.size() == 1 && c == decimal[0]))
        calculatorPress(CalculatorKey::Point);
    else if (c == u'+')
        calculatorPress(CalculatorKey::Add);
    else if (c == u'-' || c == u'\u2212')
        calculatorPress(CalculatorKey::Subtract);
    else if (c == u'*' || c == u'x' || c == u'X' || c == u'\u00D7')
        calculatorPress(CalculatorKey::Multiply);
    else if (c == u'/' || c == u'\u00F7')
        calculatorPress(CalculatorKey::Divide);
    else if (c == u'=')
        calculatorPress(CalculatorKey::Equals);
    else if (c == u'%')
        calculatorPress(CalculatorKey::Percent);
    else if (c == u'c' || c == u'C')
        calculatorPress(CalculatorKey::Clear);
    return KeyResult::Handled;
}

} // namespace brindelor::form
