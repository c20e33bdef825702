// The native window under random input: keys, characters, clipboard pastes
// and clicks sent with SendInput to brindelor.exe in the Wine desktop, as a
// user's would arrive, error boxes answered. After each event:
// - the process is alive and its window answers within the watchdog's time;
// - each group has exactly one option checked;
// - after a change of choice the five fields hold exactly what the core
//   computes from the entry's text and the checked options, or, when that
//   fails, the fields the failing step leaves and the error box with its
//   message; without one, nothing but the user's typing changed a field;
// - the entry's text is one the typing and paste rules allow: a typed
//   character or a paste changes it as the rules say or is refused with one
//   beep; the entry out of focus holds its formatted value;
// - the focus stays on a control of the window; Escape empties the entry
//   and focuses it; a link opens once per click on it and never otherwise.
//
// Without settings it runs the fixed rounds below (the faults found, kept).
// BRINDELOR_SOAK_SEED=S BRINDELOR_SOAK_EVENTS=N replays one round (each event
// is drawn from the seed and the window's state, so a key Wine loses or a
// pace the double-click time catches can still lead a replay elsewhere);
// BRINDELOR_SOAK_SECONDS=T runs rounds of BRINDELOR_SOAK_EVENTS (1000) events
// from seed S (else one drawn from the clock), S+1, ... until T seconds have
// passed. BRINDELOR_SOAK_TRACE=1 prints every event; BRINDELOR_SOAK_WATCHDOG
// is how long an event may go unanswered (120 s; a loaded machine and Wine's
// edit, slow on long texts, take their time).

#include "driver.h"
#include "user_locale.h"
#include "seeded_rng.h"
#include "wide.h"

#include "brindelor/form/application.h"
#include "brindelor/form/calc_edit.h"
#include "brindelor/form/modifiers.h"
#include "brindelor/form/text.h"

#include "brindelor/tariff/compute.h"
#include "brindelor/tariff/entry_rules.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brindelor::wintest {
namespace {

using win32::utf8;
using win32::wide;

// Rounds that once found a fault, with the events it took; and one more.
struct Round {
    std::uint64_t seed;
    long events;
};
const Round kFixedRounds[] = {
    {20130701, 1000},
    // A double click on a link while the calculator is open: the first press
    // closes the panel, the second opens the link.
    {1797151630, 808},
};

using test::Rng;

std::uint64_t envNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    return end && *end == '\0' ? value : fallback;
}

bool envSet(const char* name)
{
    const char* text = std::getenv(name);
    return text && *text;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A short printable form of a text for the log.
std::string shown(std::wstring_view text)
{
    std::string out = "\"";
    const std::size_t limit = 40;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const wchar_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != L'\\' && c != L'"') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    out += '"';
    if (text.size() > limit)
        out += "...(" + std::to_string(text.size()) + " chars)";
    return out;
}

// The core's answer, the fields starting from their texts before the event.
class RecordingIO final : public TariffIO {
public:
    RecordingIO(std::string base, std::vector<std::string> start, const Separators& seps)
        : fields(std::move(start))
        , base_(std::move(base))
        , seps_(seps)
    {
    }
    Extended readBase() override { return entryRead(base_, seps_); }
    void writeField(ResultField field, std::string_view text) override
    {
        fields[static_cast<std::size_t>(field)] = std::string(text);
    }
    std::vector<std::string> fields;

private:
    std::string base_;
    const Separators& seps_;
};

// What a paste into a one-line edit brings: the clipboard's text up to its
// first NUL, then its first line.
std::wstring pastedLine(std::wstring_view clipboard)
{
    std::wstring_view text = clipboard.substr(0, clipboard.find(L'\0'));
    return std::wstring(text.substr(0, text.find_first_of(L"\r\n")));
}

// The window as read from outside after an event.
struct Snapshot {
    std::array<int, 2> checked{-1, -1}; // the checked option of each group, in the arrow keys' order
    std::array<int, 2> checkedCount{};
    std::wstring entry;
    DWORD selStart = 0; // the caret when nothing is selected
    DWORD selEnd = 0;
    HWND focus = nullptr;
    std::vector<std::wstring> fields;
    int beeps = 0;
    std::size_t opened = 0;
    HWND box = nullptr;
    bool calculator = false;

    bool operator==(const Snapshot&) const = default;
};

struct Event {
    std::string what;
    std::function<void()> send;
    bool key = false;    // goes to the focused control
    bool escape = false; // a plain Escape
    bool tab = false;    // Tab or Shift+Tab
    bool answer = false; // to the error box
    int linkClicks = 0;  // clicks on a link label
    bool doubleClick = false;
    std::optional<std::wstring> typed;  // a character's text
    std::optional<std::wstring> pasted; // the clipboard's, for a paste
};

struct Stats {
    long events = 0;
    long changes = 0;
    long boxes = 0;
    long calculatorEvents = 0;
    long linksOpened = 0;
    long refused = 0; // characters and pastes refused with a beep
    std::size_t longestEntry = 0;
    double longestSeconds = 0;
    std::string longestEvent;
    long slow = 0;     // events that took over a second to be handled
    long lostKeys = 0; // keys sent after an event that never arrived (settle())
    long retaken = 0;  // reads of the window taken again (settledCapture())

    void add(const Stats& s)
    {
        events += s.events;
        changes += s.changes;
        boxes += s.boxes;
        calculatorEvents += s.calculatorEvents;
        linksOpened += s.linksOpened;
        refused += s.refused;
        slow += s.slow;
        lostKeys += s.lostKeys;
        retaken += s.retaken;
        longestEntry = std::max(longestEntry, s.longestEntry);
        if (s.longestSeconds > longestSeconds) {
            longestSeconds = s.longestSeconds;
            longestEvent = s.longestEvent;
        }
    }
    std::string summary() const
    {
        char line[400];
        std::snprintf(line, sizeof line,
                      "%ld events, %ld changes of choice, %ld error boxes, %ld events with the calculator open, "
                      "%ld links opened, %ld refused with a beep; longest entry %zu characters; %ld events over 1 s, "
                      "the longest %.2f s; %ld keys lost by Wine, %ld reads taken again",
                      events, changes, boxes, calculatorEvents, linksOpened, refused, longestEntry, slow,
                      longestSeconds, lostKeys, retaken);
        return line;
    }
};

// One round: a fresh brindelor.exe and a seeded sequence of events.
class Session {
public:
    Session(Brindelor& app, std::uint64_t seed, DWORD watchdogMs)
        : app_(app)
        , rng_(seed)
        , watchdogMs_(watchdogMs)
        , seps_(win32::userLocaleSeparators())
    {
        const Tform_CALC& f = reference();
        for (const Control* c : f.controls()) {
            if (const HWND hwnd = app_.hwnd(c))
                hwnds_[c] = hwnd;
        }
        options_ = {
            {{f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5, f.RadioButton6},
             {f.RadioButton7, f.RadioButton8, f.RadioButton9, f.RadioButton10, f.RadioButton11, f.RadioButton12}}};
        outputs_ = {f.Edit_taux, f.Edit_valeur_13, f.Edit_valeur_14, f.Edit_valeur_14_JO, f.Edit_delta};
        // This thread shares the window's input, to read the key state that
        // the window's thread changes as it takes each key (settle()).
        attached_ = AttachThreadInput(GetCurrentThreadId(), app_.threadId(), TRUE) != FALSE;
        now_ = capture();
    }
    ~Session()
    {
        if (attached_)
            AttachThreadInput(GetCurrentThreadId(), app_.threadId(), FALSE);
    }

    bool attached() const { return attached_; }

    Event next()
    {
        if (now_.box)
            return answerBox();
        const bool calculator = now_.calculator;
        std::size_t longest = now_.entry.size();
        for (const std::wstring& field : now_.fields)
            longest = std::max(longest, field.size());
        struct Choice {
            int weight;
            std::function<Event()> make;
        };
        const std::vector<Choice> choices = {
            {calculator ? 10 : 22, [&] { return typed(std::wstring(1, static_cast<wchar_t>(L'0' + rng_.below(10)))); }},
            {5, [&] { return typed(rng_.percent(50) ? L"," : L"."); }},
            {3, [&] { return typed(L"-"); }},
            {calculator ? 12 : 2, [&] { return typed(rng_.pick(calculatorChars())); }},
            {5, [&] { return typed(std::wstring(1, rng_.pick(letters()))); }},
            {2, [&] { return typed(rng_.pick(unusualChars())); }},
            {6, [&] { return key(VK_BACK); }},
            {3, [&] { return key(VK_DELETE); }},
            // A long text costs Wine's edit time at every change: clear it sooner.
            {longest > 2000 ? 20 : 3, [&] { return key(VK_ESCAPE); }},
            {3, [&] { return key(VK_RETURN); }},
            {4, [&] { return key(VK_TAB); }},
            {3, [&] { return key(VK_TAB, Shift); }},
            {10, [&] { return key(rng_.pick(arrows())); }},
            {3, [&] { return key(rng_.pick(editingKeys()), rng_.percent(30) ? Shift : None); }},
            {3, [&] { return key(rng_.percent(80) ? VK_DOWN : VK_UP, Alt); }},
            {2, [&] { return key('A', Ctrl); }},
            {2, [&] { return key('Z', Ctrl); }},
            {1, [&] { return key(rng_.percent(50) ? 'C' : 'X', Ctrl); }},
            {9, [&] { return paste(longest); }},
            {18, [&] { return clickOption(); }},
            {5, [&] { return clickControl(reference().JvCalcEdit1); }},
            {3, [&] { return clickDropDown(); }},
            {5, [&] { return clickControl(outputs_[static_cast<std::size_t>(rng_.below(5))]); }},
            {2, [&] { return clickLink(); }},
            {4, [&] { return clickAnywhere(); }},
            {2, [&] { return doubleClick(); }},
            {calculator ? 30 : 0, [&] { return clickCalculatorKey(); }},
        };
        int total = 0;
        for (const Choice& c : choices)
            total += c.weight;
        int r = rng_.below(total);
        for (const Choice& c : choices) {
            if (r < c.weight)
                return c.make();
            r -= c.weight;
        }
        return choices.front().make();
    }

    // Sends the event, waits until the window has handled it, and checks;
    // the problems found, none when all holds.
    std::vector<std::string> step(const Event& event)
    {
        const Snapshot before = now_;
        const auto start = std::chrono::steady_clock::now();
        event.send();
        std::vector<std::string> problems;
        if (!settle(problems))
            return problems;
        const double seconds = secondsSince(start);
        if (!settledCapture(problems))
            return problems;
        checkChoice(before, event, problems);
        checkEntry(before, event, problems);
        checkFocus(before, event, problems);
        checkLinks(before, event, problems);

        ++stats.events;
        stats.calculatorEvents += before.calculator ? 1 : 0;
        stats.boxes += !before.box && now_.box ? 1 : 0;
        stats.linksOpened += static_cast<long>(now_.opened - before.opened);
        stats.refused += now_.beeps - before.beeps;
        stats.longestEntry = std::max(stats.longestEntry, now_.entry.size());
        stats.slow += seconds > 1 ? 1 : 0;
        if (seconds > stats.longestSeconds) {
            stats.longestSeconds = seconds;
            stats.longestEvent = event.what;
        }
        return problems;
    }

    // The state after the last event, in short, for the log.
    std::string brief() const { return "-> entry " + shown(now_.entry) + ", " + choiceAndFields(); }

    std::string describe() const
    {
        return "entry " + shown(now_.entry) + " (selection " + std::to_string(now_.selStart) + "-"
            + std::to_string(now_.selEnd) + "), focus " + focusName(now_.focus) + ", " + choiceAndFields()
            + (now_.calculator ? ", calculator open" : "") + (now_.box ? ", error box open" : "");
    }

    std::string choiceAndFields() const
    {
        std::string out = "options";
        for (const int checked : now_.checked) {
            const auto i = static_cast<std::size_t>(checked);
            out += " " + (checked >= 0 ? std::string(form::kModifiers[i].caption) : std::string("?"));
        }
        out += ", fields";
        for (const std::wstring& field : now_.fields)
            out += " " + shown(field);
        return out;
    }

    std::string focusName(HWND focus) const
    {
        if (!focus)
            return "(none)";
        for (const auto& [control, hwnd] : hwnds_) {
            if (hwnd == focus)
                return control->Name();
        }
        return "class " + utf8(className(focus));
    }

    Stats stats;

private:
    HWND hwndOf(const Control* c) const
    {
        const auto it = hwnds_.find(c);
        return it == hwnds_.end() ? nullptr : it->second;
    }

    // ---- Reading -------------------------------------------------------------

    Snapshot capture() const
    {
        Snapshot s;
        for (std::size_t g = 0; g < 2; ++g) {
            for (std::size_t i = 0; i < 6; ++i) {
                DWORD_PTR state = 0;
                SendMessageTimeoutW(hwndOf(options_[g][i]), BM_GETCHECK, 0, 0, SMTO_NORMAL, watchdogMs_, &state);
                if (state == BST_CHECKED) {
                    s.checked[g] = static_cast<int>(i);
                    ++s.checkedCount[g];
                }
            }
        }
        const HWND entry = hwndOf(reference().JvCalcEdit1);
        s.entry = windowText(entry);
        DWORD_PTR selection = 0;
        SendMessageTimeoutW(entry, EM_GETSEL, 0, 0, SMTO_NORMAL, watchdogMs_, &selection);
        s.selStart = LOWORD(selection);
        s.selEnd = HIWORD(selection);
        s.focus = app_.focus();
        for (const Control* c : outputs_)
            s.fields.push_back(windowText(hwndOf(c)));
        s.beeps = app_.beeps();
        s.opened = app_.opened().size();
        const std::vector<HWND> boxes = app_.topLevels(L"#32770");
        s.box = boxes.empty() ? nullptr : boxes.front();
        s.calculator = app_.calculatorPanel() != nullptr;
        return s;
    }

    // A key pressed and its toggle state before: the window's thread took
    // the press once the toggle changed, and the release once it is up.
    struct Press {
        WORD key;
        bool toggled;
    };
    static Press pressing(WORD key) { return {key, (GetKeyState(key) & 1) != 0}; }
    static bool taken(const Press& p)
    {
        const SHORT state = GetKeyState(p.key);
        return ((state & 1) != 0) != p.toggled && state >= 0;
    }

    // Every input sent so far has been handled once the window's thread
    // has taken a key sent after it: its input's key state changes as it
    // takes each key from its queue, in order (but see settledCapture()).
    // An answer to WM_NULL would not tell: a thread answers sent messages
    // before it takes its input. Keys the window ignores, wherever the
    // focus is.
    //
    // Under Wine on Xvfb a key now and then never arrives, while a move of
    // the pointer is being sorted out between X and Wine. When the window
    // is idle a second later (it answers at once), another key is sent, a
    // different one: then the last one taken tells, whether the first was
    // lost or only late behind a wait of the window's (for the clipboard,
    // say, while it answers sent messages).
    bool settle(std::vector<std::string>& problems)
    {
        std::vector<Press> sent;
        const auto send = [&] {
            const WORD key = static_cast<WORD>(VK_F24 - sent.size() % 12);
            sent.push_back(pressing(key));
            app_.press(key);
        };
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        send();
        while (!taken(sent.back())) {
            if (WaitForSingleObject(app_.process(), 0) != WAIT_TIMEOUT) {
                problems.push_back("the program ended, exit code " + std::to_string(app_.waitForExit(0)));
                return false;
            }
            DWORD_PTR ignored = 0;
            if (secondsSince(start) * 1000 > watchdogMs_) {
                problems.push_back(
                    SendMessageTimeoutW(app_.window(), WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored)
                        ? "the window answers but has taken no key for " + std::to_string(watchdogMs_ / 1000) + " s"
                        : "the window has not answered for " + std::to_string(watchdogMs_ / 1000) + " s: a stall");
                return false;
            }
            if (secondsSince(last) > 1
                && SendMessageTimeoutW(app_.window(), WM_NULL, 0, 0, SMTO_NORMAL, 200, &ignored)) {
                send();
                last = std::chrono::steady_clock::now();
            }
            // What is sent to this thread's clipboard window meanwhile (the
            // window's paste may wait for it).
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        for (std::size_t i = 0; i + 1 < sent.size(); ++i)
            stats.lostKeys += taken(sent[i]) ? 0 : 1;
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(app_.window(), WM_NULL, 0, 0, SMTO_NORMAL, watchdogMs_, &ignored)) {
            problems.push_back("the window does not answer");
            return false;
        }
        return true;
    }

    // The window read once it is still: two reads with a key taken between
    // them that agree. The key state may tell the key taken while the
    // window is still between two inputs sent before it (a click's press
    // and release), and its thread answers reads between inputs; the second
    // read shows whatever the first caught under way.
    bool settledCapture(std::vector<std::string>& problems)
    {
        now_ = capture();
        for (int i = 0; i < 10; ++i) {
            if (!settle(problems))
                return false;
            Snapshot again = capture();
            if (again == now_)
                return true;
            ++stats.retaken;
            now_ = std::move(again);
        }
        problems.push_back("the window never stays still");
        return false;
    }

    // ---- Checks --------------------------------------------------------------

    // A change of choice runs the core once, and the fields show its answer;
    // without one nothing but the user's typing changes them.
    void checkChoice(const Snapshot& before, const Event& event, std::vector<std::string>& problems)
    {
        int changed = 0;
        for (std::size_t g = 0; g < 2; ++g) {
            if (now_.checkedCount[g] != 1)
                problems.push_back("group " + std::to_string(g + 1) + " has " + std::to_string(now_.checkedCount[g])
                                   + " options checked");
            changed += before.checked[g] != now_.checked[g] ? 1 : 0;
        }
        if (changed > 1)
            problems.push_back("one event changed both groups");

        std::vector<std::string> expected;
        for (const std::wstring& field : before.fields)
            expected.push_back(utf8(field));
        std::optional<std::string> expectedBox;
        if (changed > 0 && now_.checked[0] >= 0 && now_.checked[1] >= 0) {
            ++stats.changes;
            // The entry's text as the run read it: it lost the focus to the
            // option first, and nothing changes it after the run.
            RecordingIO io(utf8(now_.entry), expected, seps_);
            try {
                computeTariffs(io, form::kModifiers[static_cast<std::size_t>(now_.checked[0])].rate,
                               form::kModifiers[static_cast<std::size_t>(now_.checked[1])].rate, seps_);
            } catch (const std::exception& error) {
                expectedBox = form::errorBoxText(error.what());
            }
            expected = io.fields;
        } else if (event.key && !before.box && !before.calculator && !event.escape) {
            // A key in a result field may change that field.
            for (std::size_t i = 0; i < outputs_.size(); ++i) {
                if (hwndOf(outputs_[i]) == before.focus)
                    expected[i] = utf8(now_.fields[i]);
            }
        }
        for (std::size_t i = 0; i < outputs_.size(); ++i) {
            if (utf8(now_.fields[i]) != expected[i])
                problems.push_back(outputs_[i]->Name() + " holds " + shown(now_.fields[i]) + ", expected "
                                   + shown(wide(expected[i])));
        }

        const bool newBox = now_.box && (!before.box || now_.box != before.box);
        if (expectedBox && !newBox) {
            problems.push_back("no error box for " + *expectedBox);
        } else if (expectedBox) {
            if (windowText(now_.box) != wide(reference().application().Title()))
                problems.push_back("the box's caption is " + shown(windowText(now_.box)));
            if (GetWindow(now_.box, GW_OWNER) != app_.window())
                problems.push_back("the box is not owned by the window");
            const std::wstring text = boxText(now_.box);
            if (text != wide(*expectedBox))
                problems.push_back("the box says " + shown(text) + ", expected " + shown(wide(*expectedBox)));
        } else if (newBox) {
            problems.push_back("an error box " + shown(boxText(now_.box)) + " without a failing computation");
        }
        if (event.answer && now_.box == before.box)
            problems.push_back("the error box is still open");
    }

    static std::wstring boxText(HWND box)
    {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child) || _wcsicmp(className(child).c_str(), L"Static") != 0
                || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                continue;
            if (std::wstring text = windowText(child); !text.empty())
                return text;
        }
        return {};
    }

    void checkEntry(const Snapshot& before, const Event& event, std::vector<std::string>& problems)
    {
        if (now_.box)
            return; // the box has the focus for a while; nothing is typed meanwhile
        const std::string text = utf8(now_.entry);
        const int beeped = now_.beeps - before.beeps;
        const bool intoEntry =
            event.key && !before.box && !before.calculator && before.focus == hwndOf(reference().JvCalcEdit1);

        if (intoEntry && event.typed)
            checkTyped(before, *event.typed, beeped, problems);
        else if (intoEntry && event.pasted)
            checkPasted(before, *event.pasted, beeped, problems);
        else if (beeped != 0)
            problems.push_back(std::to_string(beeped) + " beeps for an event that types nothing into the entry");

        if (before.calculator && now_.calculator && now_.entry != before.entry)
            problems.push_back("the entry changed to " + shown(now_.entry) + " while the calculator is open");
        // Whatever the edit did on its own (Backspace, cut, undo), the text
        // is still one the rules let in.
        if (!entryPasteKept(text, seps_))
            problems.push_back("the entry holds " + shown(now_.entry) + ", which the rules refuse");
        // Out of focus: its value formatted, unless beyond the extended range.
        if (now_.focus != hwndOf(reference().JvCalcEdit1)) {
            std::optional<std::string> formatted = form::formattedOnLeaving(text, seps_);
            if (formatted && *formatted != text)
                problems.push_back("the entry out of focus holds " + shown(now_.entry) + ", not "
                                   + shown(wide(*formatted)));
        }
        if (event.escape && !before.box && (!now_.entry.empty() || now_.calculator))
            problems.push_back("after Escape the entry holds " + shown(now_.entry)
                               + (now_.calculator ? ", the calculator open" : ""));
    }

    void checkTyped(const Snapshot& before, const std::wstring& typed, int beeped, std::vector<std::string>& problems)
    {
        const std::u16string old(win32::u16(before.entry));
        const wchar_t first = typed.front();
        if (first < 0x20 || (typed.size() == 1 && first >= 0xD800 && first <= 0xDBFF)) {
            // A control character is no typing; a high surrogate waits for
            // the low one that completes it.
            if (now_.entry != before.entry || beeped != 0)
                problems.push_back("typing " + shown(typed) + " made " + shown(now_.entry) + " with "
                                   + std::to_string(beeped) + " beeps");
            return;
        }
        const std::size_t start = form::utf8Offset(old, before.selStart);
        const std::size_t length = form::utf8Offset(old, before.selEnd) - start;
        const TypingResult result = entryType(form::toUtf8(old), start, length, utf8(typed), seps_);
        if (!result.accepted) {
            if (now_.entry != before.entry || beeped != 1)
                problems.push_back("typing refused " + shown(typed) + " into " + shown(before.entry) + " gave "
                                   + shown(now_.entry) + " with " + std::to_string(beeped) + " beeps");
            return;
        }
        const std::wstring expected = wide(result.text);
        const std::size_t caret = form::utf16Position(result.text, result.cursor);
        if (now_.entry != expected || beeped != 0 || now_.selStart != caret || now_.selEnd != caret)
            problems.push_back("typing " + shown(typed) + " into " + shown(before.entry) + " (selection "
                               + std::to_string(before.selStart) + "-" + std::to_string(before.selEnd) + ") gave "
                               + shown(now_.entry) + ", caret " + std::to_string(now_.selStart) + "-"
                               + std::to_string(now_.selEnd) + ", " + std::to_string(beeped) + " beeps; expected "
                               + shown(expected) + ", caret " + std::to_string(caret));
    }

    void checkPasted(const Snapshot& before, const std::wstring& clipboard, int beeped,
                     std::vector<std::string>& problems)
    {
        std::wstring predicted = before.entry;
        predicted.replace(before.selStart, before.selEnd - before.selStart, pastedLine(clipboard));
        if (entryPasteKept(utf8(predicted), seps_)) {
            if (now_.entry != predicted || beeped != 0)
                problems.push_back("pasting " + shown(clipboard) + " into " + shown(before.entry) + " gave "
                                   + shown(now_.entry) + " with " + std::to_string(beeped) + " beeps, not "
                                   + shown(predicted));
        } else if (now_.entry != before.entry || beeped != 1) {
            problems.push_back("a refused paste of " + shown(clipboard) + " into " + shown(before.entry) + " gave "
                               + shown(now_.entry) + " with " + std::to_string(beeped) + " beeps");
        }
    }

    void checkFocus(const Snapshot& before, const Event& event, std::vector<std::string>& problems) const
    {
        if (now_.box)
            return;
        const Control* focused = nullptr;
        for (const auto& [control, hwnd] : hwnds_) {
            if (hwnd == now_.focus)
                focused = control;
        }
        const bool takesFocus = focused
            && (focused->kind() == Control::Kind::CalcEdit || focused->kind() == Control::Kind::Edit
                || focused->kind() == Control::Kind::RadioButton);
        if (!takesFocus) {
            problems.push_back("the focus is on " + focusName(now_.focus));
            return;
        }
        if (now_.calculator && focused != reference().JvCalcEdit1)
            problems.push_back("the calculator is open, the focus on " + focused->Name());
        if (event.tab && !before.box && focused->kind() == Control::Kind::RadioButton) {
            DWORD_PTR state = 0;
            SendMessageTimeoutW(now_.focus, BM_GETCHECK, 0, 0, SMTO_NORMAL, watchdogMs_, &state);
            if (state != BST_CHECKED)
                problems.push_back("Tab stopped at the unchecked " + focused->Name());
        }
        if (event.escape && !before.box && focused != reference().JvCalcEdit1)
            problems.push_back("after Escape the focus is on " + focused->Name());
    }

    void checkLinks(const Snapshot& before, const Event& event, std::vector<std::string>& problems) const
    {
        const std::size_t opened = now_.opened - before.opened;
        // While the calculator is open a click anywhere only closes it; the
        // second press of a double click is then a click of its own, as
        // Windows makes a double click only of two presses on one window.
        const bool reaches = !before.box && (!before.calculator || event.doubleClick);
        const std::size_t expected = reaches ? static_cast<std::size_t>(event.linkClicks) : 0;
        if (opened != expected)
            problems.push_back(std::to_string(opened) + " addresses opened, expected " + std::to_string(expected));
    }

    // ---- Events --------------------------------------------------------------

    static const std::vector<std::wstring>& calculatorChars()
    {
        static const std::vector<std::wstring> chars = {L"+", L"-", L"*", L"/", L"=", L"%",
                                                        L"c", L"C", L"x", L" ", L"e"};
        return chars;
    }
    static const std::vector<wchar_t>& letters()
    {
        static const std::vector<wchar_t> chars = [] {
            std::vector<wchar_t> v;
            for (wchar_t c = L'a'; c <= L'z'; ++c)
                v.push_back(c);
            for (wchar_t c = L'A'; c <= L'Z'; ++c)
                v.push_back(c);
            return v;
        }();
        return chars;
    }
    // Typed through the Unicode input of SendInput: no key of the layout
    // types them.
    static const std::vector<std::wstring>& unusualChars()
    {
        static const std::vector<std::wstring> chars = {L"\u00e9",
                                                        L"\u20ac",
                                                        L"\u202f",
                                                        L"\u00a0",
                                                        L"\u0663",
                                                        L"\uff11",
                                                        L"\U0001F600",
                                                        std::wstring(1, 0xD83D),
                                                        std::wstring(1, 0xDE00),
                                                        L"\u2212",
                                                        L"\u200b",
                                                        L"\ufffd",
                                                        L"\u0085",
                                                        L"\u200d",
                                                        L"\ue000"};
        return chars;
    }
    static const std::vector<WORD>& arrows()
    {
        static const std::vector<WORD> keys = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
        return keys;
    }
    static const std::vector<WORD>& editingKeys()
    {
        static const std::vector<WORD> keys = {VK_HOME, VK_END, VK_LEFT, VK_RIGHT};
        return keys;
    }

    Event typed(const std::wstring& text)
    {
        Event e;
        e.what = "type " + shown(text);
        e.key = true;
        e.typed = text;
        e.send = [this, text] { app_.type(text); };
        return e;
    }

    Event key(WORD vk, unsigned modifiers = None)
    {
        static const std::map<WORD, const char*> names = {
            {VK_BACK, "Backspace"}, {VK_DELETE, "Delete"}, {VK_ESCAPE, "Escape"}, {VK_RETURN, "Enter"},
            {VK_TAB, "Tab"},        {VK_UP, "Up"},         {VK_DOWN, "Down"},     {VK_LEFT, "Left"},
            {VK_RIGHT, "Right"},    {VK_HOME, "Home"},     {VK_END, "End"},       {VK_INSERT, "Insert"}};
        Event e;
        const auto name = names.find(vk);
        e.what = std::string("key ") + (modifiers & Ctrl ? "Ctrl+" : "") + (modifiers & Alt ? "Alt+" : "")
            + (modifiers & Shift ? "Shift+" : "")
            + (name != names.end() ? std::string(name->second) : std::string(1, static_cast<char>(vk)));
        e.key = true;
        e.escape = vk == VK_ESCAPE && modifiers == None;
        e.tab = vk == VK_TAB && (modifiers & ~Shift) == 0;
        e.send = [this, vk, modifiers] { app_.press(vk, modifiers); };
        return e;
    }

    std::wstring pasteText(std::size_t longest)
    {
        const int kind = rng_.below(100);
        std::wstring text;
        if (kind < 30) { // digits among separators and signs
            static const std::wstring alphabet = L"0123456789012345678901234567890123,.,.-+ \u202f\u00a0";
            const int n = rng_.between(0, 25);
            for (int i = 0; i < n; ++i)
                text += alphabet[static_cast<std::size_t>(rng_.below(static_cast<int>(alphabet.size())))];
        } else if (kind < 45) { // a plausible amount
            text = std::to_wstring(rng_.below(1000000));
            if (rng_.percent(50))
                text += (rng_.percent(50) ? L"," : L".") + std::to_wstring(rng_.below(1000));
            if (rng_.percent(15))
                text.insert(0, 1, L'-');
        } else if (kind < 60) { // the failure thresholds and their neighbours
            static const std::vector<std::wstring> edges = {L"922337203685477,59",
                                                            L"922337203685477,58",
                                                            L"-922337203685477,59",
                                                            L"900000000000000",
                                                            L"800000000000000",
                                                            L"700000000000000",
                                                            L"922337203685477,5",
                                                            L"922337203685477,495",
                                                            L"11111111111111,45",
                                                            L"-800000000000000",
                                                            L"1e5",
                                                            L"0,005",
                                                            L"1,005"};
            text = rng_.pick(edges);
        } else if (kind < 68) { // ASCII garbage
            const int n = rng_.between(1, 20);
            for (int i = 0; i < n; ++i)
                text += static_cast<wchar_t>(rng_.between(0x20, 0x7E));
        } else if (kind < 80) { // any UTF-16 units: controls, lone surrogates, pairs, NUL
            const int n = rng_.between(1, 12);
            for (int i = 0; i < n; ++i) {
                const int r = rng_.below(4);
                if (r == 0)
                    text += static_cast<wchar_t>(rng_.below(0x20));
                else if (r == 1)
                    text += static_cast<wchar_t>(rng_.between(0xD800, 0xDFFF));
                else if (r == 2)
                    text += rng_.pick(std::vector<std::wstring>{L"\U0001F4B6", L"\U00010000", L"\U0010FFFF"});
                else
                    text += static_cast<wchar_t>(rng_.between(0x80, 0xFFFF));
            }
        } else if (kind < 85 && longest < 1000) {
            // Thousands of digits, beyond the extended range or not; no
            // more than Wine's edit takes in a fraction of a second.
            const std::size_t n = static_cast<std::size_t>(rng_.between(4900, 12000));
            const int r = rng_.below(4);
            if (r == 0)
                text = L"1" + std::wstring(n, L'0');
            else if (r == 1)
                text = L"-" + std::wstring(n, L'9');
            else if (r == 2)
                text = L"0," + std::wstring(n, L'3');
            else
                text = std::wstring(n / 2, L'5') + L",5," + std::wstring(n / 2, L'5'); // refused
        } else if (kind < 88 && longest < 1000) {                                      // long, without a digit
            text = std::wstring(static_cast<std::size_t>(rng_.between(1000, 3000)), L'\u00e9');
        } else if (kind < 94) {
            text = L""; // an empty clipboard
        } else {
            text = rng_.percent(50) ? L"\t12\n34\r\n" : L"56\r\n,78";
        }
        return text;
    }

    Event paste(std::size_t longest)
    {
        const std::wstring text = pasteText(longest);
        const bool insert = rng_.percent(15);
        Event e = insert ? key(VK_INSERT, Shift) : key('V', Ctrl);
        e.what = (insert ? "Shift+Insert of " : "Ctrl+V of ") + shown(text);
        e.pasted = text;
        e.send = [this, text, insert] {
            // Wine's own clipboard thread may hold it for a moment.
            for (int tries = 0; !clipboard_.set(text); ++tries) {
                if (tries == 100) {
                    std::printf("soak: the clipboard cannot be set\n");
                    break;
                }
                Sleep(10);
            }
            app_.press(insert ? VK_INSERT : 'V', insert ? Shift : Ctrl);
        };
        return e;
    }

    // The innermost visible window of ours at a screen point, by geometry:
    // a tooltip showing there lets clicks through.
    HWND windowAt(POINT screen) const
    {
        for (const HWND top : {now_.box, app_.calculatorPanel(), app_.window()}) {
            RECT r{};
            if (!top || !GetWindowRect(top, &r) || !PtInRect(&r, screen))
                continue;
            HWND at = top;
            for (;;) {
                POINT client = screen;
                ScreenToClient(at, &client);
                const HWND child = ChildWindowFromPointEx(at, client, CWP_SKIPINVISIBLE);
                if (!child || child == at)
                    return at;
                at = child;
            }
        }
        return nullptr;
    }

    Event clickAt(POINT screen, const std::string& what, int times = 1)
    {
        Event e;
        const HWND under = windowAt(screen);
        e.what = std::string(times > 1 ? "double-click " : "click ") + what + " (" + focusName(under) + ")";
        if (className(under) == L"BrindelorLink")
            e.linkClicks = 1; // the second press of a double click opens nothing more
        e.doubleClick = times > 1;
        e.send = [this, screen, times] {
            // Two clicks apart make no double click, whatever the pace: one
            // near an earlier one waits out the double-click time.
            const double limit = GetDoubleClickTime() / 1000.0 + 0.1;
            while (!recentClicks_.empty() && secondsSince(recentClicks_.front().second) > limit)
                recentClicks_.pop_front();
            double wait = 0;
            for (const auto& [at, when] : recentClicks_) {
                if (std::abs(screen.x - at.x) <= GetSystemMetrics(SM_CXDOUBLECLK)
                    && std::abs(screen.y - at.y) <= GetSystemMetrics(SM_CYDOUBLECLK))
                    wait = std::max(wait, limit - secondsSince(when));
            }
            if (wait > 0)
                Sleep(static_cast<DWORD>(wait * 1000));
            recentClicks_.emplace_back(screen, std::chrono::steady_clock::now());
            Brindelor::clickAt(screen, times);
        };
        return e;
    }

    Event clickIn(HWND hwnd, POINT client, const std::string& what, int times = 1)
    {
        ClientToScreen(hwnd, &client);
        return clickAt(client, what + " at " + std::to_string(client.x) + "," + std::to_string(client.y), times);
    }

    POINT randomPoint(HWND hwnd)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        return {rng_.between(0, std::max(0L, r.right - 1)), rng_.between(0, std::max(0L, r.bottom - 1))};
    }

    Event clickOption()
    {
        const auto group = static_cast<std::size_t>(rng_.below(2));
        const Control* option = options_[group][static_cast<std::size_t>(rng_.below(6))];
        const HWND hwnd = hwndOf(option);
        if (rng_.percent(75))
            return clickIn(hwnd, {6, 8}, option->Name() + " indicator");
        return clickIn(hwnd, randomPoint(hwnd), option->Name());
    }

    Event clickControl(const Control* c)
    {
        const HWND hwnd = hwndOf(c);
        return clickIn(hwnd, randomPoint(hwnd), c->Name());
    }

    Event clickDropDown()
    {
        const HWND entry = hwndOf(reference().JvCalcEdit1);
        RECT r{};
        GetClientRect(entry, &r);
        return clickIn(entry, {r.right - 6, r.bottom / 2}, "drop-down button");
    }

    Event clickLink()
    {
        const Control* link = rng_.percent(50) ? static_cast<const Control*>(reference().JvLabel1)
                                               : static_cast<const Control*>(reference().JvLabel2);
        return clickIn(hwndOf(link), {4, 6}, link->Name());
    }

    Event clickAnywhere() { return clickIn(app_.window(), randomPoint(app_.window()), "window"); }

    Event doubleClick()
    {
        const HWND hwnd = rng_.percent(50) ? hwndOf(reference().JvCalcEdit1) : app_.window();
        return clickIn(hwnd, randomPoint(hwnd), hwnd == app_.window() ? "window" : "JvCalcEdit1", 2);
    }

    // A key of the panel by its place in the grid below the display, or
    // anywhere on the panel.
    Event clickCalculatorKey()
    {
        const HWND panel = app_.calculatorPanel();
        if (!panel)
            return key(VK_ESCAPE);
        if (rng_.percent(10))
            return clickIn(panel, randomPoint(panel), "calculator");
        RECT r{};
        GetClientRect(panel, &r);
        constexpr int keys = static_cast<int>(std::size(form::kCalculatorKeys));
        const form::CalculatorKeyInfo& info = form::kCalculatorKeys[static_cast<std::size_t>(rng_.below(keys))];
        const double gridTop = r.bottom * 0.19;
        const double cellHeight = (r.bottom - gridTop) / 5;
        const double cellWidth = r.right / 4.0;
        const POINT p{static_cast<LONG>(cellWidth * (info.column + info.columnSpan / 2.0)),
                      static_cast<LONG>(gridTop + cellHeight * (info.row + 0.5))};
        return clickIn(panel, p, "calculator " + std::string(info.id));
    }

    Event answerBox()
    {
        const int r = rng_.below(100);
        Event e;
        e.answer = true;
        if (r < 25) {
            for (HWND child = GetWindow(now_.box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (_wcsicmp(className(child).c_str(), L"Button") == 0 && IsWindowVisible(child)) {
                    RECT button{};
                    GetWindowRect(child, &button);
                    e = clickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2}, "the box's OK");
                    e.answer = true;
                    return e;
                }
            }
        }
        const WORD vk = r < 60 ? VK_RETURN : r < 80 ? VK_SPACE : VK_ESCAPE;
        e.what = std::string("answer the box with ")
            + (vk == VK_RETURN      ? "Enter"
                   : vk == VK_SPACE ? "Space"
                                    : "Escape");
        e.send = [this, vk] { app_.press(vk); };
        return e;
    }

    Brindelor& app_;
    Rng rng_;
    DWORD watchdogMs_;
    Separators seps_;
    Clipboard clipboard_;
    bool attached_ = false;
    std::map<const Control*, HWND> hwnds_;
    std::array<std::array<const form::RadioButton*, 6>, 2> options_{};
    std::array<const form::Edit*, 5> outputs_{};
    Snapshot now_;
    std::deque<std::pair<POINT, std::chrono::steady_clock::time_point>> recentClicks_;
};

// One round; false when a check failed (already reported).
bool runRound(std::uint64_t seed, long events, DWORD watchdogMs, bool trace, Stats& total)
{
    std::printf("soak: BRINDELOR_SOAK_SEED=%llu BRINDELOR_SOAK_EVENTS=%ld\n", static_cast<unsigned long long>(seed),
                events);
    std::fflush(stdout);
    Brindelor app;
    if (!app.ready()) {
        ADD_FAILURE() << app.failure();
        return false;
    }
    Session session(app, seed, watchdogMs);
    if (!session.attached()) {
        ADD_FAILURE() << "cannot share the window's input (AttachThreadInput failed)";
        return false;
    }
    std::deque<std::string> last; // the events before a fault
    for (long i = 0; i < events; ++i) {
        const Event event = session.next();
        std::string line = "#" + std::to_string(i) + " [focus " + session.focusName(app.focus()) + "] " + event.what;
        if (trace) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> problems = session.step(event);
        last.push_back(line + "\n      " + session.brief());
        if (last.size() > 20)
            last.pop_front();
        if (const double seconds = secondsSince(start); seconds > 1)
            std::printf("soak: event #%ld took %.2f s: %s\n", i, seconds, event.what.c_str());
        if (!problems.empty()) {
            std::string report;
            for (const std::string& p : problems)
                report += "\n  " + p;
            std::string log;
            for (const std::string& l : last)
                log += "\n  " + l;
            ADD_FAILURE() << "event #" << i << " of seed " << seed << " went wrong:" << report << "\n  ("
                          << session.describe() << ")\nthe last events:" << log
                          << "\nreplay: BRINDELOR_SOAK_SEED=" << seed << " BRINDELOR_SOAK_EVENTS=" << (i + 1);
            total.add(session.stats);
            return false;
        }
    }
    std::printf("soak: seed %llu: %s\n", static_cast<unsigned long long>(seed), session.stats.summary().c_str());
    std::fflush(stdout);
    total.add(session.stats);
    return true;
}

TEST(Soak, RandomInput)
{
    const DWORD watchdogMs = static_cast<DWORD>(envNumber("BRINDELOR_SOAK_WATCHDOG", 120)) * 1000;
    const bool trace = envNumber("BRINDELOR_SOAK_TRACE", 0) != 0;
    const auto start = std::chrono::steady_clock::now();
    Stats total;
    long rounds = 0;
    if (envSet("BRINDELOR_SOAK_SECONDS")) {
        const double seconds = static_cast<double>(envNumber("BRINDELOR_SOAK_SECONDS", 60));
        const long events = static_cast<long>(envNumber("BRINDELOR_SOAK_EVENTS", 1000));
        const std::uint64_t first = envNumber("BRINDELOR_SOAK_SEED", static_cast<std::uint64_t>(std::time(nullptr)));
        for (std::uint64_t seed = first; secondsSince(start) < seconds; ++seed, ++rounds) {
            if (!runRound(seed, events, watchdogMs, trace, total))
                break;
        }
    } else if (envSet("BRINDELOR_SOAK_SEED")) {
        runRound(envNumber("BRINDELOR_SOAK_SEED", 0), static_cast<long>(envNumber("BRINDELOR_SOAK_EVENTS", 1000)),
                 watchdogMs, trace, total);
        rounds = 1;
    } else {
        for (const Round& round : kFixedRounds) {
            ++rounds;
            if (!runRound(round.seed, round.events, watchdogMs, trace, total))
                break;
        }
    }
    std::printf("soak: %ld rounds in %.0f s: %s\n", rounds, secondsSince(start), total.summary().c_str());
}

} // namespace
} // namespace brindelor::wintest
