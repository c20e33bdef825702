// Thousands of random keys, pastes and clicks on the real window, each
// delivered to its QWindow so that focus and popups route it. The run is
// reproducible from its seed: BRINDELOR_RANDOM_SEED (printed at the start)
// and BRINDELOR_RANDOM_EVENTS (how many); BRINDELOR_RANDOM_TRACE=1 prints
// every event before it is sent, and an event running longer than
// BRINDELOR_RANDOM_HANG_SECONDS (120) aborts as a hang. After each event:
// no box but the one of a failing computation, the five fields as the core
// computes them after a change of choice and untouched otherwise, the slots
// and the options agreeing, a typed key or paste changing the entry by
// exactly its text or beeping, the entry showing its formatted value once
// it lost the focus.

#include "seeded_rng.h"
#include "ui_test_main.h"
#include "window_fixture.h"

#include "link_label.h"

#include "brindelor/tariff/compute.h"
#include "brindelor/tariff/entry_rules.h"
#include "brindelor/tariff/errors.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using brindelor::test::WindowFixture;

// Present in sanitizer builds only: a report ends the process without a
// signal, so the replay information is printed from this callback.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace ui = brindelor::ui;

using brindelor::test::Rng;

// Reads an unsigned number from the environment. Base 0 accepts decimal, a 0x hex prefix or a
// leading-zero octal form. A variable that is unset or does not parse gives the fallback, so a
// mistyped seed quietly runs the default seed.
quint64 envNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? v : fallback;
}

// The rates of the options in each group's order (O, 9, I, X, K, effacer).
constexpr std::array<float, 6> kRates = {0.3f, 1.9f, 4.6f, 8.0f, 11.5f, 0.0f};

// Compares bit patterns, not values. So 0.0f and -0.0f differ, and a slot left at the -1 that
// checkedRate returns for an empty group only matches an exact -1.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The core's answer, the fields starting from their texts before the run.
class RecordingIO final : public brindelor::TariffIO {
public:
    // The fields start as the texts expected before this run. Any field the computation does not
    // write keeps that text, which lets checkRuns chain one run's output into the next.
    RecordingIO(std::string base, QStringList start, const brindelor::Separators& seps)
        : fields(std::move(start))
        , base_(std::move(base))
        , seps_(seps)
    {
    }
    // Parses the entry text the window had when the run started, with the window's separators. It
    // may throw, and that surfaces in checkRuns as an expected error box.
    brindelor::Extended readBase() override { return brindelor::entryRead(base_, seps_); }
    // The field enum indexes the list directly, so its order must match the fixture's fields() and
    // the outputs_ order.
    void writeField(brindelor::ResultField field, std::string_view text) override
    {
        fields[static_cast<int>(field)] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    QStringList fields;

private:
    std::string base_;
    // Held by reference: the Separators object must outlive this recorder, which lives only for
    // one computeTariffs call.
    const brindelor::Separators& seps_;
};

// A short printable form of a text for the event log.
QString shown(const QString& text)
{
    QString out;
    const qsizetype limit = 40;
    for (qsizetype i = 0; i < text.size() && i < limit; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > limit)
        out += QStringLiteral("...(%1 chars)").arg(text.size());
    return u'"' + out + u'"';
}

// The last events, kept as plain bytes so that a crash handler or the
// watchdog thread can print them.
class EventLog {
public:
    // Only the last 20 lines survive: the 21st push overwrites slot 0.
    static constexpr std::size_t kKept = 20;

    // Called from the test thread only. The lock guards against the watchdog reading a slot while
    // it is being replaced.
    void push(const std::string& line)
    {
        std::lock_guard lock(mutex_);
        lines_[count_ % kKept] = line;
        ++count_;
    }
    // Async-signal-safe enough: no allocation, only write(2).
    void dumpRaw(int fd) const
    {
        // Prints oldest first. With count_ 25, it walks i from 5 to 24, that is slots 5..19 then
        // 0..4. It takes no lock, so a signal handler cannot deadlock on a mutex held by the
        // interrupted thread.
        const std::size_t first = count_ > kKept ? count_ - kKept : 0;
        writeRaw(fd, "--- last events ---\n");
        for (std::size_t i = first; i < count_; ++i) {
            const std::string& line = lines_[i % kKept];
            writeRaw(fd, line.data(), line.size());
            writeRaw(fd, "\n");
        }
    }
    // The watchdog and the failure report use this locked form, because the test thread may still
    // be pushing.
    void dumpLocked(int fd) const
    {
        std::lock_guard lock(mutex_);
        dumpRaw(fd);
    }
    std::string header;

private:
    static void writeRaw(int fd, const char* text) { writeRaw(fd, text, std::char_traits<char>::length(text)); }
    // Loops because write(2) may write only part of the buffer. A zero or failed write ends the
    // dump rather than spinning.
    static void writeRaw(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n <= 0)
                return;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    mutable std::mutex mutex_;
    std::array<std::string, kKept> lines_;
    std::size_t count_ = 0;
};

// Set only while randomEvents runs, so the handlers print nothing outside it.
EventLog* g_log = nullptr;
// Indexed by signal number. It holds each signal's action from before the test, which is restored
// when the test ends or a fatal signal arrives.
struct sigaction g_previous[32];

void dumpOnDeath()
{
    // A sanitizer report and the signal it may raise could both reach here; the exchange lets only
    // the first print.
    static std::atomic<bool> dumped{false};
    if (!g_log || dumped.exchange(true))
        return;
    ::write(2, g_log->header.data(), g_log->header.size());
    g_log->dumpRaw(2);
}

// The header comes first so the seed to replay with appears even if the process dies mid-dump.
void onFatalSignal(int sig)
{
    dumpOnDeath();
    // Then whatever was there before (QtTest's handler) once we return.
    sigaction(sig, &g_previous[sig], nullptr);
    // The signal stays blocked while this handler runs, so the re-raised one is delivered once it
    // returns, now to the restored handler.
    std::raise(sig);
}

// Aborts with the log when one event takes longer than the limit: a hang.
class Watchdog {
public:
    // thread_ is the last member, so the atomic, mutex, condition and flag are all built before
    // watch() starts on the new thread.
    Watchdog(EventLog& log, int limitSeconds) : log_(log), limit_(limitSeconds), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so the watch loop cannot miss the notify between checking stop_
            // and waiting.
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Relaxed stores are enough: the watchdog only needs some recent start time, not ordering with
    // other memory.
    void eventStarts() { started_.store(now(), std::memory_order_relaxed); }
    void eventEnds() { started_.store(-1, std::memory_order_relaxed); }

private:
    // Whole seconds of a steady clock, immune to wall-clock changes. With the default limit of
    // 120, an event started at second 100 is caught by the first one-second poll that sees 221 or
    // later.
    static std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch()
    {
        std::unique_lock lock(mutex_);
        // Wakes every second to poll, or at once when the destructor sets stop_; the predicate
        // returning true ends the loop.
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
            const std::int64_t start = started_.load(std::memory_order_relaxed);
            // -1 marks the time between events: the generation and the checks are not timed, only
            // session.step.
            if (start >= 0 && now() - start > limit_) {
                std::fprintf(stderr, "random_input_tests: one event has run for over %d s: a hang\n", limit_);
                ::write(2, log_.header.data(), log_.header.size());
                log_.dumpLocked(2);
                // Aborts from the watchdog thread. The fatal-signal handler then prints the log a
                // second time unless the dumped flag is already set.
                std::abort();
            }
        }
    }

    EventLog& log_;
    int limit_;
    std::atomic<std::int64_t> started_{-1};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// Qt's warnings are faults here too (but the offscreen plugin's and the
// font fallback's notes): each is kept for the event under way.
QStringList* g_messages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Drops two known platform notes. Every other non-debug, non-info message is collected while an
// event is under way and becomes a problem for that event.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("OpenType support missing")))
        return;
    if (g_messages && type != QtDebugMsg && type != QtInfoMsg)
        g_messages->append(message);
    // Still forwards to the previous handler, so QtTest's own output is unchanged.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// One generated input: send performs it later, and the flags tell the checks which expectations
// apply.
struct Event {
    QString what;
    std::function<void()> send;
    // Any keyboard event, so checkRuns lets the focused output field differ after it.
    bool key = false; // goes to the focus widget (or the open popup)
    bool escape = false;
    bool tab = false;
    bool altDown = false;          // opens the calculator, closes it when open
    bool altUp = false;            // closes it
    // Set for direct link clicks and for window clicks that land on a link, so checkLinks expects
    // exactly that link's address.
    QWidget* link = nullptr;       // a link label clicked
    std::optional<QString> typed;  // the text of a character key
    std::optional<QString> pasted; // the clipboard of a Ctrl+V
};

// One run of the computation as the window started it.
struct Run {
    QString entryText;
    float rate1 = 0;
    float rate2 = 0;
    bool entryFocused = false;
};

// Drives the window. next() chooses an event from the seeded generator and the current window
// state, and step() sends it, then compares the window against the core library's own answers.
// Between events it keeps the last-seen output fields, which are the base for the next comparison.
class Session {
public:
    Session(WindowFixture& fixture, std::uint64_t seed) : f_(fixture), rng_(seed)
    {
        QWidget* w = f_.window();
        // The option order must match kRates: index i of a group has rate kRates[i] in
        // checkedRate.
        groups_[0] = {f_.w.RadioButton1, f_.w.RadioButton2, f_.w.RadioButton3,
                      f_.w.RadioButton4, f_.w.RadioButton5, f_.w.RadioButton6};
        groups_[1] = {f_.w.RadioButton7,  f_.w.RadioButton8,  f_.w.RadioButton9,
                      f_.w.RadioButton10, f_.w.RadioButton11, f_.w.RadioButton12};
        outputs_ = {f_.w.Edit_taux, f_.w.Edit_valeur_13, f_.w.Edit_valeur_14, f_.w.Edit_valeur_14_JO, f_.w.Edit_delta};
        links_ = {w->findChild<QWidget*>(QStringLiteral("JvLabel1")),
                  w->findChild<QWidget*>(QStringLiteral("JvLabel2"))};
        // Connected after the window's own handlers: they have run by now,
        // and the entry is as the computation read it.
        for (auto& group : groups_) {
            for (QRadioButton* option : group) {
                // Qt calls slots in connection order, and these come after the window's own. Only
                // the newly checked button records a run, so one change of choice yields one Run
                // even though two buttons toggle.
                QObject::connect(option, &QAbstractButton::toggled, option, [this](bool checked) {
                    if (checked)
                        runs_.push_back({f_.entry()->text(), checkedRate(0), checkedRate(1), f_.entry()->hasFocus()});
                });
            }
        }
        // Every run goes through Button1's click.
        brindelor::form::Button& button1 = *f_.form->Button1;
        // Wraps the existing handler and counts each call. checkRuns requires exactly one call per
        // recorded change of choice.
        button1.OnClick = [this, compute = button1.OnClick](brindelor::form::Control* sender) {
            ++button1Clicks_;
            compute(sender);
        };
        // Urls go into a list instead of being opened; the destructor removes this seam so later
        // tests open nothing through a dead Session.
        ui::setUrlSeam([this](const QUrl& url) { opened_.append(url); });
        // The starting point of the chained expectations in checkRuns.
        fields_ = f_.fields();
    }

    ~Session() { ui::setUrlSeam({}); }

    // The problems found after this event; empty when all holds.
    QStringList step(const Event& event)
    {
        // Captured before anything else, because the per-event tallies below are reset and then
        // filled by the send.
        const State before = capture();
        runs_.clear();
        button1Clicks_ = 0;
        opened_.clear();
        const std::size_t boxesBefore = f_.boxes.size();
        QStringList messages;
        // Points recordMessage at this local list only while the event and its repaints run, and
        // clears it before the list goes out of scope.
        g_messages = &messages;

        event.send();
        // Delivers posted events, such as deferred focus changes and repaints, so the checks see
        // the settled state.
        QCoreApplication::processEvents(); // the repaints a real loop would do

        g_messages = nullptr;
        QStringList problems;
        for (const QString& m : messages)
            problems << QStringLiteral("Qt warned: ") + m;
        // checkRuns runs first: it refreshes fields_ for the next event after comparing.
        checkRuns(before, boxesBefore, event, problems);
        checkOptions(problems);
        checkFocus(before, event, problems);
        checkEntry(problems);
        checkTyping(before, event, problems);
        checkLinks(before, event, problems);
        // Statistics only: a run that never toggles a choice or opens a menu still passes, but the
        // summary shows it.
        stats.runs += static_cast<int>(runs_.size());
        stats.boxes += static_cast<int>(f_.boxes.size() - boxesBefore);
        // Counted by the state before the event, so a click that opens the calculator is not
        // counted but every event sent while it is open is.
        stats.calculatorEvents += before.calculatorOpen ? 1 : 0;
        stats.menuEvents += before.menu ? 1 : 0;
        stats.linksOpened += static_cast<int>(opened_.size());
        stats.longestEntry = std::max(stats.longestEntry, f_.entry()->text().size());
        return problems;
    }

    Event next()
    {
        // While a context menu is open, only menu keys, menu items or a click away are generated:
        // it grabs input, so other events would only hit it.
        if (QMenu* menu = openMenu())
            return menuEvent(menu);
        // An open calculator raises digits and operator characters and enables clicks on its keys
        // (weight 30, zero when closed).
        const bool calculator = f_.entry()->isCalculatorOpen();
        struct Choice {
            int weight;
            std::function<Event()> make;
        };
        const std::vector<Choice> choices = {
            {calculator ? 10 : 24, [this] { return typed(QString(QChar(u'0' + rng_.below(10)))); }},
            {5, [this] { return typed(rng_.percent(50) ? QStringLiteral(".") : QStringLiteral(",")); }},
            {3, [this] { return typed(QStringLiteral("-")); }},
            {calculator ? 12 : 3, [this] { return typed(rng_.pick(calculatorChars())); }},
            {5, [this] { return typed(QString(QChar(rng_.pick(letters())))); }},
            {2, [this] { return typedUnicode(); }},
            {1,
             [this] {
                 // Alt with a character: a digit half the time, otherwise a letter.
                 return typed(QString(QChar(rng_.percent(50) ? u'0' + rng_.below(10) : rng_.pick(letters()))),
                              Qt::AltModifier);
             }},
            {6, [this] { return keyEvent(Qt::Key_Backspace); }},
            {3, [this] { return keyEvent(Qt::Key_Delete); }},
            {3, [this] { return keyEvent(Qt::Key_Escape); }},
            {3, [this] { return keyEvent(rng_.percent(50) ? Qt::Key_Return : Qt::Key_Enter); }},
            {4, [this] { return keyEvent(Qt::Key_Tab); }},
            {3, [this] { return keyEvent(Qt::Key_Backtab); }},
            {10, [this] { return keyEvent(rng_.pick(arrows())); }},
            {3,
             [this] {
                 return keyEvent(rng_.pick(editingKeys()), rng_.percent(30) ? Qt::ShiftModifier : Qt::NoModifier);
             }},
            {3, [this] { return keyEvent(rng_.percent(80) ? Qt::Key_Down : Qt::Key_Up, Qt::AltModifier); }},
            {2, [this] { return keyEvent(Qt::Key_A, Qt::ControlModifier); }},
            {8, [this] { return paste(); }},
            {2, [this] { return keyEvent(rng_.pick(clipboardKeys()), Qt::ControlModifier); }},
            {1, [this] { return keyEvent(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
            {18, [this] { return clickOption(); }},
            {5, [this] { return clickWidget(f_.entry(), QStringLiteral("entry")); }},
            {3, [this] { return clickWidget(f_.entry()->dropDownButton(), QStringLiteral("drop-down button")); }},
            {5, [this] { return clickOutput(); }},
            {2, [this] { return clickLink(); }},
            {3, [this] { return clickAnywhere(); }},
            {calculator ? 30 : 0, [this] { return clickCalculatorKey(); }},
            {1, [this] { return rightClick(); }},
            {1, [this] { return doubleClick(); }},
            {2, [this] { return hover(); }},
        };
        int total = 0;
        for (const Choice& c : choices)
            total += c.weight;
        // A weighted pick: r runs through the weights in order. With the calculator closed the
        // first three weights are 24, 5 and 3, so r = 26 skips the first (r becomes 2) and picks
        // the separator key.
        int r = rng_.below(total);
        for (const Choice& c : choices) {
            if (r < c.weight)
                return c.make();
            r -= c.weight;
        }
        // Unreachable as long as every weight is non-negative and their total is positive, since r
        // is below the total.
        Q_UNREACHABLE();
    }

    // What a run went through, to see that it reached the corners.
    struct Stats {
        int runs = 0;
        int boxes = 0;
        int calculatorEvents = 0;
        int menuEvents = 0;
        int linksOpened = 0;
        qsizetype longestEntry = 0;
    } stats;

    // The state after a failing event, for the report.
    QString describe() const
    {
        // Shown with the failure together with the logged events, to see the end state without a
        // replay.
        return QStringLiteral("entry %1, focus %2, calculator %3, fields %4")
            .arg(shown(f_.entry()->text()), focusName(),
                 f_.entry()->isCalculatorOpen() ? f_.popup()->displayText() : QStringLiteral("closed"),
                 shownFields(f_.fields()));
    }

    static QString shownFields(const QStringList& fields)
    {
        QStringList out;
        for (const QString& field : fields)
            out << shown(field);
        return out.join(QStringLiteral(" / "));
    }

    QString focusName() const
    {
        // objectName of the focus widget; an unnamed widget prints as an empty name.
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

private:
    struct State {
        QWidget* focus = nullptr;
        bool calculatorOpen = false;
        QMenu* menu = nullptr;
        QWidget* menuOwner = nullptr;
        std::array<QRadioButton*, 2> checked{};
        QString entryText;
        // selStart and selLength describe the range a typed key or paste replaces: the selection,
        // or an empty range at the caret.
        qsizetype selStart = 0; // the caret when nothing is selected
        qsizetype selLength = 0;
        int beeps = 0;
    };

    State capture() const
    {
        State s;
        s.focus = QApplication::focusWidget();
        s.calculatorOpen = f_.entry()->isCalculatorOpen();
        s.menu = openMenu();
        // menuOwner_ is only set by rightClick. It is meaningful only while a menu is open, so it
        // is dropped otherwise.
        s.menuOwner = s.menu ? menuOwner_ : nullptr;
        s.checked = {checkedOption(0), checkedOption(1)};
        const ui::CalcEdit* entry = f_.entry();
        s.entryText = entry->text();
        s.selStart = entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
        s.selLength = entry->hasSelectedText() ? entry->selectionLength() : 0;
        s.beeps = f_.beeps;
        return s;
    }

    // Any active popup that is a QMenu, whatever opened it; the calculator popup is not one and
    // gives null.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    QRadioButton* checkedOption(int group) const
    {
        for (QRadioButton* option : groups_[static_cast<std::size_t>(group)])
            if (option->isChecked())
                return option;
        return nullptr;
    }

    // Maps the checked button's position in its group to kRates, for comparison with the recorded
    // slots and for the computation replay.
    float checkedRate(int group) const
    {
        const auto& options = groups_[static_cast<std::size_t>(group)];
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i]->isChecked())
                return kRates[i];
        // -1 is not among the rates, so an empty group also fails the slot comparison.
        return -1; // none checked: reported by checkOptions
    }

    // --- checks ---------------------------------------------------------

    void checkRuns(const State& before, std::size_t boxesBefore, const Event& event, QStringList& problems)
    {
        // The core's answer for each run, chained from the fields before.
        QStringList expected = fields_;
        // Error box texts the core's exceptions produce, in run order, compared one for one with
        // the boxes the window showed.
        QStringList expectedBoxes;
        for (const Run& run : runs_) {
            // The window must have taken the focus out of the entry before computing, so its text
            // was committed first.
            if (run.entryFocused)
                problems << QStringLiteral("a computation ran with the focus in the entry");
            RecordingIO io(run.entryText.toStdString(), expected, f_.separators());
            try {
                // Computed by the library itself from the run's snapshot; the window is expected
                // to match this exactly.
                brindelor::computeTariffs(io, run.rate1, run.rate2, f_.separators());
            } catch (const std::exception& error) {
                // A thrown computation still keeps whatever fields it wrote before failing, since
                // expected is taken from io.fields either way.
                expectedBoxes << QString::fromStdString(brindelor::form::errorBoxText(error.what()));
            }
            expected = io.fields;
        }
        // Each recorded choice change must reach the computation once, and nothing else may click
        // Button1.
        if (button1Clicks_ != static_cast<int>(runs_.size()))
            problems
                << QStringLiteral("%1 computations for %2 changes of choice").arg(button1Clicks_).arg(runs_.size());
        int changedGroups = 0;
        for (int g = 0; g < 2; ++g)
            changedGroups += before.checked[static_cast<std::size_t>(g)] != checkedOption(g) ? 1 : 0;
        // A group whose checked button differs from before with no run recorded means the choice
        // moved without the toggled(true) path.
        if (changedGroups > static_cast<int>(runs_.size()))
            problems << QStringLiteral("a choice changed without a computation");

        QStringList shownBoxes;
        for (std::size_t i = boxesBefore; i < f_.boxes.size(); ++i) {
            const auto& box = f_.boxes[i];
            shownBoxes << box.text;
            // Every new box must be parented to the main window and carry the application title.
            if (box.owner != f_.window())
                problems << QStringLiteral("the box is not owned by the window");
            if (box.caption != QString::fromStdString(f_.form->application().Title()))
                problems << QStringLiteral("box caption %1").arg(shown(box.caption));
        }
        // Compares order and text. For example, two failing runs expect two identical boxes, and
        // one shown box fails.
        if (shownBoxes != expectedBoxes)
            problems << QStringLiteral("boxes [%1], expected [%2]")
                            .arg(shownBoxes.join(QStringLiteral(" | ")), expectedBoxes.join(QStringLiteral(" | ")));

        const QStringList actual = f_.fields();
        if (runs_.empty()) {
            // Nothing but the computation writes them, bar the user typing
            // into one (never undone by Escape).
            QWidget* typedInto = before.menu ? before.menuOwner : (event.key ? before.focus : nullptr);
            for (int i = 0; i < brindelor::kResultFieldCount; ++i) {
                // The exception is a plain Escape outside a menu: it must leave the focused output
                // field exactly as it was.
                if (outputs_[static_cast<std::size_t>(i)] == typedInto && !(event.escape && !before.menu))
                    expected[i] = actual[i];
            }
        }
        if (actual != expected) {
            QStringList diff;
            for (int i = 0; i < expected.size(); ++i)
                diff << QStringLiteral("%1 %2 (expected %3)")
                            .arg(outputs_[static_cast<std::size_t>(i)]->objectName(), shown(actual[i]),
                                 shown(expected[i]));
            problems << QStringLiteral("fields: ") + diff.join(QStringLiteral(", "));
        }
        // The next event compares against what the window shows now, so one mismatch is reported
        // once and not again on every later event.
        fields_ = actual;
    }

    // Each group must have exactly one checked option, and both slots must hold its rate bit for
    // bit.
    void checkOptions(QStringList& problems) const
    {
        for (int g = 0; g < 2; ++g) {
            int count = 0;
            for (QRadioButton* option : groups_[static_cast<std::size_t>(g)])
                count += option->isChecked() ? 1 : 0;
            if (count != 1)
                problems << QStringLiteral("group %1 has %2 options checked").arg(g + 1).arg(count);
        }
        if (!sameBits(taux_modif1, checkedRate(0)) || !sameBits(taux_modif2, checkedRate(1)))
            problems << QStringLiteral("slots %1 and %2 for the options %3 and %4")
                            .arg(double(taux_modif1))
                            .arg(double(taux_modif2))
                            .arg(checkedOption(0) ? checkedOption(0)->objectName() : QString(),
                                 checkedOption(1) ? checkedOption(1)->objectName() : QString());
    }

    // Focus rules after any event, skipped while a context menu is open.
    void checkFocus(const State& before, const Event& event, QStringList& problems) const
    {
        QWidget* w = f_.window();
        QWidget* focus = QApplication::focusWidget();
        if (openMenu())
            return; // a context menu holds the focus while it is open
        // The focus must stay on a widget of the main window; a popup that kept or stole it fails
        // here.
        if (!focus || focus->window() != w) {
            problems << QStringLiteral("the focus left the window: %1").arg(focusName());
            return;
        }
        // Button1 and the group boxes must never hold the focus.
        if (focus == f_.w.Button1 || qobject_cast<QGroupBox*>(focus))
            problems << QStringLiteral("the focus is on %1").arg(focus->objectName());
        if (f_.entry()->isCalculatorOpen() && focus != f_.entry())
            problems << QStringLiteral("the calculator is open, the focus on %1").arg(focus->objectName());
        const bool plain = !before.menu;
        if (event.tab && plain) {
            // Tab or Backtab into a group must land on its checked option, never an unchecked one.
            auto* option = qobject_cast<QRadioButton*>(focus);
            if (option && !option->isChecked())
                problems << QStringLiteral("Tab stopped at the unchecked %1").arg(option->objectName());
        }
        if (event.escape && plain) {
            // Escape must empty the entry, put the focus in it and close the calculator.
            if (!f_.entry()->text().isEmpty() || focus != f_.entry() || f_.entry()->isCalculatorOpen())
                problems << QStringLiteral("after Escape: entry %1, focus %2, calculator %3")
                                .arg(shown(f_.entry()->text()), focus->objectName(),
                                     f_.entry()->isCalculatorOpen() ? QStringLiteral("open")
                                                                    : QStringLiteral("closed"));
        }
        // Alt+Down toggles the calculator and Alt+Up closes an open one, so either must flip its
        // state when the entry had the focus.
        const bool toggles = event.altDown || (event.altUp && before.calculatorOpen);
        if (toggles && plain && before.focus == f_.entry() && f_.entry()->isCalculatorOpen() == before.calculatorOpen)
            problems << QStringLiteral("Alt+arrow left the calculator %1")
                            .arg(before.calculatorOpen ? QStringLiteral("open") : QStringLiteral("closed"));
    }

    void checkEntry(QStringList& problems)
    {
        ui::CalcEdit* entry = f_.entry();
        const QString text = entry->text();
        // Longer texts, which pastes of thousands of digits produce, skip these checks.
        if (text.size() > kCheckedTextLimit)
            return; // each check would cost a read of the whole text
        const brindelor::Separators& seps = f_.separators();
        const std::string utf8 = text.toStdString();
        bool overflow = false;
        brindelor::Extended value;
        try {
            // Parses what the entry holds. An overflow is an expected outcome here, and it skips
            // the formatted-text check below.
            value = brindelor::entryRead(utf8, seps);
        } catch (const brindelor::FloatOverflowError&) {
            overflow = true;
        }
        // Without the focus the entry holds its value's formatted text (a
        // context menu only borrows the focus).
        if (!entry->hasFocus() && !openMenu() && !overflow) {
            // Once the focus is gone the entry must hold its value reformatted. For example,
            // whatever spelling was typed must read back as entryFormat's text.
            const QString formatted = QString::fromStdString(brindelor::entryFormat(value, seps));
            if (formatted != text)
                problems << QStringLiteral("unfocused entry holds %1, formatted %2").arg(shown(text), shown(formatted));
        }
        // The text shown while unfocused follows the library's display form, or the raw text when
        // it overflowed.
        const QString display = overflow ? text : QString::fromStdString(brindelor::entryDisplayText(value, seps));
        if (entry->unfocusedText() != display)
            problems << QStringLiteral("unfocused display %1 for %2").arg(shown(entry->unfocusedText()), shown(text));
    }

    // A character or a paste into the focused entry: the text changes by
    // exactly that, or not at all and it beeps.
    void checkTyping(const State& before, const Event& event, QStringList& problems) const
    {
        const ui::CalcEdit* entry = f_.entry();
        // Judges only keys that reach the entry's editing directly: with the calculator or a menu
        // open, the key goes to the popup.
        if ((!event.typed && !event.pasted) || before.focus != entry || before.calculatorOpen || before.menu)
            return;
        const QString text = entry->text();
        const int beeped = f_.beeps - before.beeps;
        QString inserted;
        bool mayGoIn = true;
        if (event.typed) {
            inserted = *event.typed;
            // Both separator keys are expected to insert the locale's decimal separator, not the
            // character pressed.
            if (inserted == u"." || inserted == u",")
                inserted = QString::fromStdString(f_.separators().decimal);
            // Control characters are no typing at all; the rest is either
            // typed or refused with a beep.
            const QChar c = inserted.front();
            // Lone surrogates, format and private-use characters count as typable here, so they
            // must either go in or beep.
            mayGoIn = c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_Format
                || c.category() == QChar::Other_PrivateUse;
        } else {
            inserted = *event.pasted;
            // An empty clipboard with a selection still counts: its predicted effect is deleting
            // the selection.
            if (inserted.isEmpty() && before.selLength == 0)
                mayGoIn = false; // nothing to paste
        }
        QString predicted = before.entryText;
        // The prediction replaces the selection. With "1234" and the caret at 2, typing "5" gives
        // "12534"; with "23" selected (start 1, length 2), pasting "9" gives "194".
        predicted.replace(before.selStart, before.selLength, inserted);
        const bool unchanged = text == before.entryText;
        if (!mayGoIn) {
            // Control characters must change nothing and must not beep.
            if (!unchanged || beeped != 0)
                problems << QStringLiteral("a key that types nothing made %1 (%2 beeps)").arg(shown(text)).arg(beeped);
            return;
        }
        // A refusal is no change and exactly one beep. A refused paste is wrong if the library
        // would have kept that text.
        if (unchanged && beeped == 1) {
            if (event.pasted && brindelor::entryPasteKept(predicted.toStdString(), f_.separators()))
                problems << QStringLiteral("a paste giving %1 was refused").arg(shown(predicted));
            return; // refused
        }
        // Otherwise the text must be exactly the prediction, with no beep.
        if (text != predicted || beeped != 0) {
            problems << QStringLiteral("%1 into %2 (selection %3+%4) gave %5 with %6 beeps, not %7")
                            .arg(event.typed ? QStringLiteral("typing") : QStringLiteral("pasting"),
                                 shown(before.entryText))
                            .arg(before.selStart)
                            .arg(before.selLength)
                            .arg(shown(text))
                            .arg(beeped)
                            .arg(shown(predicted));
            return;
        }
        // An accepted paste must be one the library keeps.
        if (event.pasted && !brindelor::entryPasteKept(predicted.toStdString(), f_.separators()))
            problems << QStringLiteral("a paste giving %1 was kept").arg(shown(predicted));
        // The caret ends after the inserted code units: two for an emoji, one for a lone
        // surrogate.
        if (event.typed && entry->cursorPosition() != before.selStart + inserted.size())
            problems << QStringLiteral("the caret is at %1 after typing").arg(entry->cursorPosition());
    }

    void checkLinks(const State& before, const Event& event, QStringList& problems) const
    {
        auto* link = qobject_cast<brindelor::widgets::LinkLabel*>(event.link);
        // A click on a link while a popup is open is taken by the popup, so no address is required
        // then.
        const bool popup = before.menu || before.calculatorOpen;
        if (link && !popup) {
            // Exactly one address, the link's own; a double open or a wrong url fails.
            if (opened_ != QList<QUrl>{link->url()})
                problems
                    << QStringLiteral("a click on %1 opened %2 addresses").arg(link->objectName()).arg(opened_.size());
        } else if (!link && !opened_.isEmpty()) {
            // Any other event must not open addresses; a link click under a popup may open one or
            // none.
            problems << QStringLiteral("an address was opened by an event not on a link");
        }
    }

    // --- events ---------------------------------------------------------

    QWindow* handle() const { return f_.handle(); }

    // The characters the calculator popup reacts to, plus a space and letters that it may refuse.
    static const std::vector<QString>& calculatorChars()
    {
        static const std::vector<QString> chars = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                                   QStringLiteral("/"), QStringLiteral("="), QStringLiteral("%"),
                                                   QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("x"),
                                                   QStringLiteral(" "), QStringLiteral("e")};
        return chars;
    }
    static const std::vector<char16_t>& letters()
    {
        // Built once, on first use: the 26 lower-case then 26 upper-case letters.
        static const std::vector<char16_t> chars = [] {
            std::vector<char16_t> v;
            for (char16_t c = u'a'; c <= u'z'; ++c)
                v.push_back(c);
            for (char16_t c = u'A'; c <= u'Z'; ++c)
                v.push_back(c);
            return v;
        }();
        return chars;
    }
    static const std::vector<Qt::Key>& arrows()
    {
        static const std::vector<Qt::Key> keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        return keys;
    }
    static const std::vector<Qt::Key>& editingKeys()
    {
        // Shift is added to these 30% of the time, to extend or move a selection.
        static const std::vector<Qt::Key> keys = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                                                  Qt::Key_Insert};
        return keys;
    }
    static const std::vector<Qt::Key>& clipboardKeys()
    {
        // Sent with Control: copy, cut, undo and redo. Copy and cut change the clipboard for later
        // pastes.
        static const std::vector<Qt::Key> keys = {Qt::Key_C, Qt::Key_X, Qt::Key_Z, Qt::Key_Y};
        return keys;
    }

    // A key with its text, as a keyboard sends it.
    Event typed(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Event e;
        e.what = QStringLiteral("type %1%2")
                     .arg(modifiers & Qt::AltModifier ? QStringLiteral("Alt+") : QString(), shown(text));
        e.key = true;
        e.typed = text;
        // Only the first code unit picks the key code, so an emoji's pair is sent with the code of
        // its high half, which is Key_unknown.
        const char16_t c = text.at(0).unicode();
        // The key code of a printable character is its upper case.
        Qt::Key code = Qt::Key_unknown;
        // Qt's letter key codes equal the ASCII upper case, so 'a' (0x61) is sent as Key_A (0x41).
        // Control characters and lone surrogates stay Key_unknown.
        if (c >= 0x20 && !QChar::isSurrogate(c))
            code = Qt::Key(QChar::toUpper(char32_t(c)));
        // Sends press and release to the window, so Qt routes the key to the focus widget or the
        // active popup.
        e.send = [this, code, text, modifiers] { QTest::sendKeyEvent(QTest::Click, handle(), code, text, modifiers); };
        return e;
    }

    Event typedUnicode()
    {
        // Accented and currency signs, special spaces, non-Latin digits, a surrogate pair and each
        // half alone, format and control characters including NUL, and a private-use character.
        static const std::vector<QString> texts = {
            QStringLiteral("é"),      QStringLiteral("€"),      QStringLiteral("\u202F"),     QStringLiteral("\u00A0"),
            QStringLiteral("\u0663"), QStringLiteral("\uFF11"), QStringLiteral("\U0001F600"), QString(QChar(0xD83D)),
            QString(QChar(0xDE00)),   QStringLiteral("\u2212"), QStringLiteral("\u200B"),     QStringLiteral("\uFFFD"),
            QString(QChar(0x85)),     QString(QChar(0)),        QStringLiteral("\u200D"),     QStringLiteral("\uE000")};
        return typed(rng_.pick(texts));
    }

    Event keyEvent(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Event e;
        // The log shows the key as a key sequence, for example "Ctrl+V".
        e.what = QStringLiteral("key %1").arg(QKeySequence(int(key) | int(modifiers)).toString());
        e.key = true;
        // Only unmodified Escape and Tab carry the Escape and Tab expectations in checkFocus and
        // checkRuns.
        e.escape = key == Qt::Key_Escape && modifiers == Qt::NoModifier;
        e.tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && modifiers == Qt::NoModifier;
        e.altDown = key == Qt::Key_Down && modifiers == Qt::AltModifier;
        e.altUp = key == Qt::Key_Up && modifiers == Qt::AltModifier;
        e.send = [this, key, modifiers] { QTest::keyClick(handle(), key, modifiers); };
        return e;
    }

    QString pasteText()
    {
        // Kinds by share: 30% mixed digits, 15% amounts, 15% threshold values, 10% ASCII, 12% wide
        // Unicode, 5% thousands of digits, 2% about a million characters, 5% empty, 6% tabs and
        // line ends.
        const int kind = rng_.below(100);
        QString text;
        if (kind < 30) { // digits among separators and signs
            // Digits repeat in the alphabet so they outnumber separators, signs and spaces.
            static const QString alphabet = QStringLiteral("0123456789012345678901234567890123,.,.-+ \u202F\u00A0");
            const int n = rng_.between(0, 25);
            for (int i = 0; i < n; ++i)
                text += alphabet.at(rng_.below(static_cast<int>(alphabet.size())));
        } else if (kind < 45) { // a plausible amount
            text = QString::number(rng_.below(1000000));
            if (rng_.percent(50))
                text += (rng_.percent(50) ? u',' : u'.') + QString::number(rng_.below(1000));
            if (rng_.percent(15))
                text.prepend(u'-');
        } else if (kind < 60) { // the failure thresholds and their neighbours
            static const std::vector<QString> edges = {QStringLiteral("922337203685477,59"),
                                                       QStringLiteral("922337203685477,58"),
                                                       QStringLiteral("-922337203685477,59"),
                                                       QStringLiteral("900000000000000"),
                                                       QStringLiteral("800000000000000"),
                                                       QStringLiteral("700000000000000"),
                                                       QStringLiteral("922337203685477,5"),
                                                       QStringLiteral("922337203685477,495"),
                                                       QStringLiteral("11111111111111,45"),
                                                       QStringLiteral("-800000000000000"),
                                                       QStringLiteral("1e5"),
                                                       QStringLiteral("0,005"),
                                                       QStringLiteral("1,005")};
            text = rng_.pick(edges);
        } else if (kind < 70) { // ASCII garbage
            const int n = rng_.between(1, 20);
            for (int i = 0; i < n; ++i)
                text += QChar(static_cast<char16_t>(rng_.between(0x20, 0x7E)));
        } else if (kind < 82) { // binary-ish Unicode, lone surrogates included
            const int n = rng_.between(1, 12);
            for (int i = 0; i < n; ++i) {
                const int r = rng_.below(4);
                if (r == 0)
                    text += QChar(static_cast<char16_t>(rng_.below(0x20)));
                else if (r == 1)
                    text += QChar(static_cast<char16_t>(rng_.between(0xD800, 0xDFFF)));
                else if (r == 2)
                    text += QString::fromUcs4(&U"\U0001F4B6\U00010000\U0010FFFF"[rng_.below(3)], 1);
                else
                    text += QChar(static_cast<char16_t>(rng_.between(0x80, 0xFFFF)));
            }
        } else if (kind < 87) { // thousands of digits, beyond the extended range or not
            // Lengths vary by the thousand, so some texts fall inside the extended range and some
            // beyond it.
            const int n = rng_.between(4900, 12000);
            const int r = rng_.below(3);
            if (r == 0)
                text = QStringLiteral("1") + QString(n, u'0');
            else if (r == 1)
                text = QStringLiteral("-") + QString(n, u'9');
            else
                text = QStringLiteral("0,") + QString(n, u'3');
        } else if (kind < 89) { // a megabyte of digits
            const int r = rng_.below(3);
            // 1 << 20 is 1048576 characters of the digit 7. One variant turns the first two into a
            // leading "1," and another appends letters.
            text = QString(1 << 20, u'7');
            if (r == 1)
                text.replace(0, 2, QStringLiteral("1,"));
            else if (r == 2)
                text.append(QStringLiteral("abc"));
        } else if (kind < 94) {
            text = QString(); // an empty clipboard
        } else {
            text = QStringLiteral("\t12\n34\r\n");
        }
        return text;
    }

    Event paste()
    {
        const QString text = pasteText();
        Event e = keyEvent(Qt::Key_V, Qt::ControlModifier);
        e.what = QStringLiteral("paste %1").arg(shown(text));
        e.pasted = text;
        const std::function<void()> send = e.send;
        // The clipboard is set when the event is sent, so a copy or cut generated earlier cannot
        // leave different content than the one logged.
        e.send = [text, send] {
            QGuiApplication::clipboard()->setText(text);
            send();
        };
        return e;
    }

    // A click at a point of a widget, sent to the window it shows in (the
    // main one, or a popup reaching beyond it).
    Event mouse(QWidget* widget, QPoint at, const QString& what, Qt::MouseButton button = Qt::LeftButton,
                bool twice = false)
    {
        Event e;
        e.what = QStringLiteral("%1 %2 at %3,%4")
                     .arg(twice                          ? QStringLiteral("double-click")
                              : button == Qt::LeftButton ? QStringLiteral("click")
                                                         : QStringLiteral("right-click"),
                          what)
                     .arg(at.x())
                     .arg(at.y());
        // A popup's widgets may be deleted before the send, for example when an earlier event
        // closed it; then nothing is sent.
        QPointer<QWidget> target(widget);
        e.send = [this, target, at, button, twice] {
            if (!target)
                return;
            const QPoint global = target->mapToGlobal(at);
            QWidget* top = f_.window();
            // A point outside the main window belongs to a popup reaching beyond it, so it goes to
            // that widget's own window in its coordinates.
            if (!QRect(top->mapToGlobal(QPoint(0, 0)), top->size()).contains(global))
                top = target->window();
            const QPoint local = top->mapFromGlobal(global);
            if (twice)
                QTest::mouseDClick(top->windowHandle(), button, {}, local);
            else
                QTest::mouseClick(top->windowHandle(), button, {}, local);
        };
        return e;
    }

    Event clickWidget(QWidget* widget, const QString& what)
    {
        const QRect r = widget->rect();
        // Any point inside the widget, edges included, since right() and bottom() are the last
        // pixel.
        return mouse(widget, QPoint(rng_.between(r.left(), r.right()), rng_.between(r.top(), r.bottom())), what);
    }

    Event clickOption()
    {
        QRadioButton* option =
            groups_[static_cast<std::size_t>(rng_.below(2))][static_cast<std::size_t>(rng_.below(6))];
        // Three clicks in four hit the indicator itself, which the fixture computes; the rest land
        // anywhere on the button, label included.
        if (rng_.percent(75))
            return mouse(option, WindowFixture::indicatorOf(option),
                         option->objectName() + QStringLiteral(" indicator"));
        return clickWidget(option, option->objectName());
    }

    Event clickOutput()
    {
        QLineEdit* edit = outputs_[static_cast<std::size_t>(rng_.below(5))];
        return clickWidget(edit, edit->objectName());
    }

    Event clickLink()
    {
        QWidget* link = links_[static_cast<std::size_t>(rng_.below(2))];
        Event e = mouse(link, link->rect().center(), link->objectName());
        e.link = link;
        return e;
    }

    Event clickAnywhere()
    {
        QWidget* w = f_.window();
        const QPoint at(rng_.below(w->width()), rng_.below(w->height()));
        Event e = mouse(w, at, QStringLiteral("window"));
        // Finds the deepest child at the point, so a click on a link or a child of one still
        // expects that link's address.
        QWidget* under = w->childAt(at);
        for (QWidget* link : links_)
            if (under && (under == link || link->isAncestorOf(under)))
                e.link = link;
        e.what += QStringLiteral(" (%1)").arg(under ? under->objectName() : QStringLiteral("nothing"));
        return e;
    }

    Event clickCalculatorKey()
    {
        // Chosen only while the calculator is open, as its weight is zero otherwise; any tool
        // button in the popup may be hit.
        const QList<QToolButton*> keys = f_.popup()->findChildren<QToolButton*>();
        QToolButton* key = keys.at(rng_.below(static_cast<int>(keys.size())));
        return mouse(key, key->rect().center(), QStringLiteral("calculator ") + key->objectName());
    }

    Event rightClick()
    {
        QWidget* edit =
            rng_.percent(50) ? static_cast<QWidget*>(f_.entry()) : outputs_[static_cast<std::size_t>(rng_.below(5))];
        Event e = mouse(edit, QPoint(5, edit->height() / 2), edit->objectName(), Qt::RightButton);
        const std::function<void()> send = e.send;
        // Remembers which field the menu belongs to, so a menu action that edits it is allowed by
        // checkRuns.
        e.send = [this, edit, send] {
            send();
            if (openMenu())
                menuOwner_ = edit;
        };
        return e;
    }

    Event doubleClick()
    {
        QWidget* edit =
            rng_.percent(50) ? static_cast<QWidget*>(f_.entry()) : outputs_[static_cast<std::size_t>(rng_.below(5))];
        // x from 3 to width minus 20 keeps the double click on the text area, away from the right
        // edge.
        return mouse(edit, QPoint(rng_.between(3, edit->width() - 20), edit->height() / 2), edit->objectName(),
                     Qt::LeftButton, true);
    }

    Event hover()
    {
        QWidget* w = f_.window();
        const QPoint at(rng_.below(w->width()), rng_.below(w->height()));
        Event e;
        e.what = QStringLiteral("move to %1,%2").arg(at.x()).arg(at.y());
        // Moves only, with no button, to exercise hover handling such as the link labels.
        e.send = [this, at] { QTest::mouseMove(handle(), at); };
        return e;
    }

    // While a context menu is open: its keys, its items, or a click away.
    Event menuEvent(QMenu* menu)
    {
        // 20% Escape, 30% arrows, 10% Return, 20% a visible item, and the rest a click away. A
        // menu without visible items also falls through to the click away.
        const int r = rng_.below(10);
        if (r < 2)
            return keyEvent(Qt::Key_Escape);
        if (r < 5)
            return keyEvent(rng_.percent(60) ? Qt::Key_Down : Qt::Key_Up);
        if (r < 6)
            return keyEvent(Qt::Key_Return);
        if (r < 8) {
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible())
                    items << a;
            if (!items.isEmpty()) {
                QAction* item = items.at(rng_.below(static_cast<int>(items.size())));
                // The center of the item's own rectangle, sent to the menu's window by mouse().
                return mouse(menu, menu->actionGeometry(item).center(),
                             QStringLiteral("menu item %1").arg(shown(item->text())));
            }
        }
        return clickAnywhere();
    }

    // Above this many characters, checkEntry skips all its checks.
    static constexpr qsizetype kCheckedTextLimit = 20000;

    WindowFixture& f_;
    Rng rng_;
    std::array<std::vector<QRadioButton*>, 2> groups_;
    std::vector<QLineEdit*> outputs_;
    std::vector<QWidget*> links_;
    // The field texts after the previous event: the base that checkRuns compares and chains from.
    QStringList fields_;
    std::vector<Run> runs_;
    int button1Clicks_ = 0;
    QList<QUrl> opened_;
    // Set by rightClick when its menu opened, and read through capture while the menu stays open.
    QWidget* menuOwner_ = nullptr;
};

} // namespace

class RandomInputTest : public QObject {
    Q_OBJECT

    WindowFixture f;

private slots:
    // Each test function starts from a freshly opened window and closes it after.
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void randomEvents();
};

void RandomInputTest::randomEvents()
{
    // The seed is printed before anything runs, so even a run that dies at once can be replayed.
    const std::uint64_t seed = envNumber("BRINDELOR_RANDOM_SEED", 20130701);
    const auto count = static_cast<qint64>(envNumber("BRINDELOR_RANDOM_EVENTS", 5000));
    const bool trace = qEnvironmentVariableIntValue("BRINDELOR_RANDOM_TRACE") != 0;
    const int hangSeconds = static_cast<int>(envNumber("BRINDELOR_RANDOM_HANG_SECONDS", 120));
    std::printf("random_input_tests: BRINDELOR_RANDOM_SEED=%llu BRINDELOR_RANDOM_EVENTS=%lld\n",
                static_cast<unsigned long long>(seed), static_cast<long long>(count));
    std::fflush(stdout);

    EventLog log;
    // Built before any handler is installed: the handlers write this header from signal context,
    // where it cannot be built.
    log.header = "random_input_tests: replay with BRINDELOR_RANDOM_SEED=" + std::to_string(seed) + "\n";
    g_log = &log;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // Saves each previous action into its slot of g_previous, for onFatalSignal and the scope
    // guard to restore.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        sigaction(sig, &action, &g_previous[sig]);
    // A weak symbol: without a sanitizer runtime its address is null and no callback is set.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(dumpOnDeath);
    g_previousHandler = qInstallMessageHandler(recordMessage);
    // Restores every handler even when QFAIL returns early, so no handler keeps pointing at this
    // stack's log.
    const auto restore = qScopeGuard([&] {
        qInstallMessageHandler(g_previousHandler);
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
            sigaction(sig, &g_previous[sig], nullptr);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        g_log = nullptr;
    });

    // Declared before the watchdog, so the watchdog's thread is joined before the session and the
    // log are destroyed.
    Session session(f, seed);
    Watchdog watchdog(log, hangSeconds);
    QElapsedTimer clock;
    clock.start();
    qint64 longestMs = 0;
    QString longestEvent;
    for (qint64 i = 0; i < count; ++i) {
        const Event event = session.next();
        const QString line = QStringLiteral("#%1 [focus %2] %3").arg(i).arg(session.focusName(), event.what);
        // Logged before the send, so a crash or hang shows the event that caused it as the last
        // line.
        log.push(line.toStdString());
        if (trace) {
            std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
        }
        QElapsedTimer timer;
        timer.start();
        // Only step is timed by the watchdog: sending, processing and checking, not generating.
        watchdog.eventStarts();
        const QStringList problems = session.step(event);
        watchdog.eventEnds();
        // Measured per step, for the summary's slowest event.
        if (timer.elapsed() > longestMs) {
            longestMs = timer.elapsed();
            longestEvent = line;
        }
        if (!problems.isEmpty()) {
            std::fprintf(stderr, "random_input_tests: event #%lld of seed %llu went wrong:\n  %s\n  (%s)\n",
                         static_cast<long long>(i), static_cast<unsigned long long>(seed),
                         qPrintable(problems.join(QStringLiteral("\n  "))), qPrintable(session.describe()));
            // Prints the last 20 events before QFAIL ends the test function; the first problem
            // becomes the failure message.
            log.dumpLocked(2);
            QFAIL(qPrintable(QStringLiteral("event #%1: %2").arg(i).arg(problems.first())));
        }
    }
    const auto& s = session.stats;
    // Printed only when all events passed: counts showing which parts of the window the run
    // reached.
    std::printf("random_input_tests: %lld events in %lld ms; the longest, %lld ms: %s\n"
                "  %d changes of choice, %d error boxes, %d events with the calculator open, %d in a "
                "context menu, %d links opened, longest entry text %lld\n",
                static_cast<long long>(count), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(longestMs), qPrintable(longestEvent), s.runs, s.boxes, s.calculatorEvents,
                s.menuEvents, s.linksOpened, static_cast<long long>(s.longestEntry));
}

BRINDELOR_UI_TEST_MAIN(RandomInputTest)
#include "random_input_test.moc"
