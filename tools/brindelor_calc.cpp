// brindelor-calc: reads rows "BASE;MOD1;MOD2" on standard input and prints,
// for each, the five texts the window would show and the error message.

#include "rows.h"
#include "system.h"

#include "brindelor/version.h"

#include "brindelor/tariff/utf8.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The two option names are matched against the part of an argument before any '=' and are also
// quoted back in error messages.
constexpr std::string_view kDecimalOption = "--decimal-separator";
constexpr std::string_view kGroupOption = "--group-separator";

// The modifier list in the help comes from brindelor::tools::modifierCaptions() when the text is
// built, so the help lists the same modifiers that the rows accept.
std::string usage()
{
    std::string text = "Usage : brindelor-calc [OPTION]...\n"
                       "Lit des lignes BASE;MOD1;MOD2 sur l'entrée standard et écrit pour chacune\n"
                       "une ligne TAUX;VALEUR_13;VALEUR_14;VALEUR_14_JO;DELTA;MESSAGE sur la sortie\n"
                       "standard : les textes qu'afficherait la fenêtre de Brindelor.\n"
                       "\n"
                       "Une ligne lue (UTF-8, fin de ligne LF ou CR LF) :\n"
                       "  BASE          le tarif de base, tel qu'on le taperait ou le collerait dans\n"
                       "                la fenêtre : « 1 234,5 », « 15,50 € » ; un texte sans chiffre\n"
                       "                vaut 0\n"
                       "  MOD1, MOD2    le 1er et le 2ème modificateur : ";
    text += brindelor::tools::modifierCaptions();
    text += ",\n"
            "                ou vide pour effacer ; absents en fin de ligne, ils valent\n"
            "                effacer\n"
            "\n"
            "Une ligne est refusée si elle a plus de trois champs, un modificateur inconnu,\n"
            "un octet nul, des octets qui ne sont pas de l'UTF-8, ou une BASE que la\n"
            "fenêtre refuserait au collage (deux séparateurs décimaux, un signe parmi\n"
            "les chiffres) : elle n'a pas de ligne écrite, son numéro et la raison vont\n"
            "sur la sortie d'erreur, et les lignes suivantes sont traitées.\n"
            "\n"
            "Une ligne écrite :\n"
            "  TAUX          l'augmentation totale, suivie de « % »\n"
            "  VALEUR_13     le tarif au 01/07/2013\n"
            "  VALEUR_14     le tarif au 01/03/2014, l'augmentation composée\n"
            "  VALEUR_14_JO  le tarif au 01/03/2014, l'augmentation linéaire (JO 2012)\n"
            "  DELTA         VALEUR_14 moins VALEUR_14_JO\n"
            "  MESSAGE       vide quand le calcul aboutit ; sinon le message d'erreur\n"
            "                qu'afficherait la fenêtre (sans le point final de sa boîte),\n"
            "                et les champs que le calcul n'a pas atteints restent vides\n"
            "\n"
            "Options :\n"
            "      --decimal-separator=S  le séparateur décimal, un caractère (par défaut\n"
            "                             celui de la locale)\n"
            "      --group-separator=S    le séparateur des milliers, un caractère (par\n"
            "                             défaut celui de la locale)\n"
            "  -h, --help                 affiche cette aide et s'arrête\n"
            "      --version              affiche la version et s'arrête\n"
            "S peut aussi suivre l'option séparément : --decimal-separator ,\n"
            "Un séparateur n'est ni vide, ni un chiffre, ni un signe, ni « ; », et les\n"
            "deux diffèrent. Quand un seul est donné et que l'autre, pris à la locale,\n"
            "lui est égal, une espace insécable remplace ce dernier.\n"
            "\n"
            "Code de sortie :\n"
            "  0  toutes les lignes ont reçu leur réponse\n"
            "  1  au moins une ligne a été refusée\n"
            "  2  option mal employée, ou erreur de lecture ou d'écriture\n";
    return text;
}

// Misuse of the command line: a message naming what is wrong, status 2.
int misuse(const std::string& what)
{
    // Every command-line error in main goes through here, and main returns the 2 directly as its
    // exit status.
    std::fprintf(stderr, "brindelor-calc : %s (voir --help)\n", what.c_str());
    return 2;
}

std::string option(std::string_view name) { return "l'option « " + std::string(name) + " »"; }

// A separator is one character that cannot be mistaken for a field, a line
// end, a digit or a sign.
bool usableSeparator(std::string_view s)
{
    // Only ASCII bytes are refused here; bytes of a multi-byte UTF-8 character are all 0x80 or
    // above, so a no-break space passes. An empty text also passes, so emptiness must be checked
    // separately.
    for (const char c : s) {
        if (c == ';' || c == '\n' || c == '\r' || (c >= '0' && c <= '9') || c == '+' || c == '-')
            return false;
    }
    return true;
}

bool oneCharacter(std::string_view s)
{
    return !s.empty() && brindelor::isValidUtf8(s) && brindelor::decodeUtf8(s, 0).length == s.size();
}

// Collects output rows and writes them to stdout in blocks of at least 64 KiB, plus whatever
// remains at the end, instead of one write per row.
class Output {
public:
    // Any row still buffered reaches stdout on every return after the object exists, including the
    // read-error return in main.
    ~Output() { flush(); }
    std::string& buffer() { return buf_; }
    void maybeFlush()
    {
        // 1u << 16 is 65536 bytes.
        if (buf_.size() >= (1u << 16))
            flush();
    }
    void flush()
    {
        // The result of fwrite is not checked here; main finds write failures through
        // ferror(stdout).
        if (!buf_.empty())
            std::fwrite(buf_.data(), 1, buf_.size(), stdout);
        buf_.clear();
    }

private:
    std::string buf_;
};

} // namespace

int main(int argc, char** argv)
{
    brindelor::tools::useBinaryStreams();
    // The arguments must outlive the parsing loop, because operands, arg and value are
    // string_views into these strings.
    const std::vector<std::string> args = brindelor::tools::arguments(argc, argv);
    brindelor::Separators seps;
    // These flags record which separators came from the command line, as opposed to the locale.
    bool haveDecimal = false, haveGroup = false;
    std::vector<std::string_view> operands;
    // As GNU getopt_long reads them: "--name=value" or "--name value", the
    // options in order, the other arguments kept aside, "--" ends options.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A lone "-" and any text not starting with '-' count as operands.
        if (arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        // "-h" is the only short option; any other single-dash argument falls through to "option
        // inconnue".
        if (arg == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        // Only "--" arguments are split at '='. For "--decimal-separator=,", eq is 19, the name is
        // "--decimal-separator" and the value is ",". For "-x=1", eq stays npos and the whole
        // argument is the name.
        const std::size_t eq = arg[1] == '-' ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        const bool attached = eq != std::string_view::npos;
        // Help and version end the run with 0 at once; arguments after them are never examined.
        if (name == "--help" || name == "--version") {
            if (attached)
                return misuse(option(name) + " ne prend pas d'argument");
            if (name == "--help")
                std::fputs(usage().c_str(), stdout);
            else
                std::puts("brindelor-calc " BRINDELOR_VERSION);
            return 0;
        }
        // Names must match exactly; abbreviated long options are unknown.
        if (name != kDecimalOption && name != kGroupOption)
            return misuse("option inconnue " + brindelor::tools::quoted(arg));
        std::string_view value;
        // An attached value may be empty ("--group-separator="), which the next check refuses. A
        // detached value takes the following argument even if it starts with '-'.
        if (attached)
            value = arg.substr(eq + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return misuse(option(name) + " demande un séparateur");
        if (value.empty())
            return misuse(option(name) + " demande un séparateur, pas un texte vide");
        if (!oneCharacter(value))
            return misuse(option(name) + " demande un seul caractère, pas " + brindelor::tools::quoted(value));
        if (!usableSeparator(value))
            return misuse(option(name) + " : " + brindelor::tools::quoted(value)
                          + " ne peut pas servir de séparateur (ni chiffre, ni signe, ni « ; »)");
        (name == kDecimalOption ? seps.decimal : seps.group) = value;
        (name == kDecimalOption ? haveDecimal : haveGroup) = true;
    }
    // Operands are reported only after every option has been accepted, so an option error is shown
    // first.
    if (!operands.empty())
        return misuse("argument inattendu " + brindelor::tools::quoted(operands.front())
                      + " : les lignes se lisent sur l'entrée standard");
    // A clash is refused outright only when both separators were given; with one given, the locale
    // value yields below.
    if (haveDecimal && haveGroup && seps.decimal == seps.group)
        return misuse("les options « " + std::string(kDecimalOption) + " » et « " + std::string(kGroupOption)
                      + " » donnent le même séparateur " + brindelor::tools::quoted(seps.decimal));
    if (!haveDecimal || !haveGroup) {
        const brindelor::Separators locale = brindelor::tools::localeSeparators();
        if (!haveDecimal)
            seps.decimal = locale.decimal;
        if (!haveGroup)
            seps.group = locale.group;
        // The separator given on the command line wins; the locale's other
        // one gives way to a no-break space ("," for decimals in an English
        // locale, whose groups are ",").
        if (haveDecimal != haveGroup && seps.decimal == seps.group)
            (haveDecimal ? seps.group : seps.decimal) = "\u00A0";
        // Command-line values were already checked, so only locale values can fail here. The group
        // may be empty, but the decimal separator may not.
        if (seps.decimal.empty() || !usableSeparator(seps.decimal) || !usableSeparator(seps.group)
            || seps.decimal == seps.group)
            return misuse("les séparateurs de la locale, " + brindelor::tools::quoted(seps.decimal) + " et "
                          + brindelor::tools::quoted(seps.group) + ", sont inutilisables : donnez-les avec "
                          + std::string(kDecimalOption) + " et " + std::string(kGroupOption));
    }

    Output out;
    // One result and one error object are reused for every row that runRow fills.
    brindelor::tools::RowResult result;
    brindelor::tools::RowError error;
    bool refused = false;
    // Every line is counted, refused or not, so the number reported on stderr is the 1-based input
    // line.
    unsigned long long lineNo = 0;

    std::vector<char> chunk(1u << 16);
    // Holds the start of a line whose newline has not yet been read.
    std::string pending; // a line that spans reads
    // The view points into either chunk or pending and is only valid during the call.
    auto handle = [&](std::string_view line) {
        ++lineNo;
        // One trailing CR is removed so that CR LF and LF lines give the same row; a CR elsewhere
        // in the line is kept.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (brindelor::tools::runRow(line, seps, result, error)) {
            brindelor::tools::appendRow(out.buffer(), result);
            out.maybeFlush();
        } else {
            refused = true;
            // The buffered rows go out before the refusal message, so both streams stay in row
            // order on a shared terminal.
            out.flush(); // keep both streams in row order when they share a terminal
            std::fprintf(stderr, "brindelor-calc : ligne %llu : %s\n", lineNo, error.reason.c_str());
        }
    };

    // A failed write (a full disk, a closed pipe on Windows) ends the run:
    // nothing later could reach the output either.
    while (!std::ferror(stdout)) {
        // fread returns 0 both at end of file and on error; ferror(stdin) tells them apart after
        // the loop.
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (n == 0)
            break;
        std::string_view data(chunk.data(), n);
        while (!data.empty()) {
            const std::size_t nl = data.find('\n');
            if (nl == std::string_view::npos) {
                pending.append(data);
                break;
            }
            // A line lying wholly inside this chunk is handled in place, without copying.
            if (pending.empty()) {
                handle(data.substr(0, nl));
            } else {
                // For "1;a;b\n" read as "1;a" then ";b\n", pending holds "1;a" and receives ";b"
                // here before the whole line is handled.
                pending.append(data.substr(0, nl));
                handle(pending);
                pending.clear();
            }
            data.remove_prefix(nl + 1);
        }
    }
    // A read error stops the run before any partial line in pending is handled; rows already
    // handled are flushed by out's destructor.
    if (std::ferror(stdin)) {
        std::fputs("brindelor-calc : erreur de lecture de l'entrée standard\n", stderr);
        return 2;
    }
    // A last line without a newline is still handled. Input ending in "\n" leaves pending empty,
    // so no extra blank row is produced.
    if (!pending.empty())
        handle(pending);
    out.flush();
    // fflush pushes out stdio's own buffer, and ferror also catches failures from earlier fwrite
    // calls.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("brindelor-calc : erreur d'écriture sur la sortie standard\n", stderr);
        return 2;
    }
    // Exit status 1 means at least one row was refused; status 2 cases have already returned.
    return refused ? 1 : 0;
}
