#include "rows.h"

#include "brindelor/form/calc_edit.h"
#include "brindelor/form/modifiers.h"

#include "brindelor/tariff/compute.h"
#include "brindelor/tariff/entry_rules.h"
#include "brindelor/tariff/utf8.h"

#include <exception>

namespace brindelor::tools {

namespace {

// The entry as the computation reads it: its text, parsed anew each time.
class RowIO final : public TariffIO {
public:
    RowIO(std::string_view entryText, const Separators& seps, RowResult& result)
        : text_(entryText)
        , seps_(seps)
        , result_(result)
    {
    }
    // The text cannot change between the two reads of a run: parse it once.
    Extended readBase() override
    {
        if (!read_) {
            value_ = entryRead(text_, seps_);
            read_ = true;
        }
        return value_;
    }
    void writeField(ResultField field, std::string_view text) override
    {
        result_.fields[static_cast<std::size_t>(field)].assign(text);
    }

private:
    std::string_view text_;
    const Separators& seps_;
    bool read_ = false;
    Extended value_;
    RowResult& result_;
};

// Where the first byte that the window's text could not hold is: a NUL, or
// one that is no part of a well-formed UTF-8 character; npos if none.
std::size_t firstUnholdableByte(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0)
            return i;
        if (b < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = decodeUtf8(s, i);
        if (!c.valid)
            return i;
        i += c.length;
    }
    return std::string_view::npos;
}

std::string hexByte(unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    return {'\\', 'x', hex[c >> 4], hex[c & 15]};
}

} // namespace

std::optional<float> modifierRate(std::string_view caption)
{
    if (caption.empty())
        return form::modifier(form::ModifierIndex::Effacer).rate;
    return form::modifierRate(caption);
}

std::string modifierCaptions()
{
    std::string list;
    for (const form::Modifier& m : form::kModifiers) {
        if (!list.empty())
            list += ", ";
        list += m.caption;
    }
    return list;
}

std::string quoted(std::string_view s)
{
    constexpr std::size_t kMax = 40;
    std::string out = "«";
    std::size_t i = 0;
    while (i < s.size() && i < kMax) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) {
            out += hexByte(c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const Utf8Char u = decodeUtf8(s, i); u.valid) {
            out.append(s.substr(i, u.length));
            i += u.length;
        } else {
            out += hexByte(c);
            ++i;
        }
    }
    if (i < s.size())
        out += "…";
    out += "»";
    return out;
}

bool runRow(std::string_view row, const Separators& seps, RowResult& result, RowError& error)
{
    if (const std::size_t bad = firstUnholdableByte(row); bad != std::string_view::npos) {
        const auto b = static_cast<unsigned char>(row[bad]);
        error.reason = b == 0 ? std::string("octet nul") : "UTF-8 invalide (octet " + hexByte(b) + ")";
        error.reason += " à la position " + std::to_string(bad + 1);
        return false;
    }
    std::string_view fields[3];
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = row.find(';', start);
        const std::string_view field =
            row.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        if (count == 3) {
            error.reason = "trop de champs (3 au plus : BASE;MOD1;MOD2)";
            return false;
        }
        fields[count++] = field;
        if (semi == std::string_view::npos)
            break;
        start = semi + 1;
    }
    const auto rate1 = modifierRate(fields[1]);
    const auto rate2 = modifierRate(fields[2]);
    if (!rate1 || !rate2) {
        error.reason =
            "modificateur inconnu " + quoted(!rate1 ? fields[1] : fields[2]) + " (" + modifierCaptions() + " ou vide)";
        return false;
    }
    // What the entry would undo as a paste, the window could never hold.
    if (!entryPasteKept(fields[0], seps)) {
        error.reason = "tarif de base refusé " + quoted(fields[0])
            + " : pas un nombre (deux séparateurs décimaux, ou un signe parmi les chiffres)";
        return false;
    }

    for (auto& f : result.fields)
        f.clear();
    result.message.clear();
    try {
        // Leaving the entry rewrites its text in its format; a text beyond
        // the extended range stays as typed and fails in the computation.
        const std::string entryText = form::formattedOnLeaving(fields[0], seps).value_or(std::string(fields[0]));
        RowIO io(entryText, seps, result);
        computeTariffs(io, *rate1, *rate2, seps);
    } catch (const std::exception& e) {
        result.message = e.what();
    }
    return true;
}

void appendRow(std::string& out, const RowResult& result)
{
    for (const auto& f : result.fields) {
        out += f;
        out += ';';
    }
    out += result.message;
    out += '\n';
}

} // namespace brindelor::tools
