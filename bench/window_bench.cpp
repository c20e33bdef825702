// The real window, offscreen: a change of choice up to the five fields
// written, and pastes of thousands of digits and of a megabyte into the
// entry, with what a user does next (caret moves, typing, leaving).

#include "calc_edit.h"
#include "form_window.h"
#include "startup.h"

#include "brindelor/form/frm_CALC.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

// The thread's processor time: what an event costs, however the machine's
// other work stretches its wall time.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times every event delivered from the loop (the outermost notify only).
class TimingApplication : public brindelor::app::Application {
public:
    using Application::Application;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0) {
            const bool r = Application::notify(receiver, event);
            --depth_;
            return r;
        }
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNs();
        const bool r = Application::notify(receiver, event);
        longestNs = std::max(longestNs, timer.nsecsElapsed());
        longestCpuNs = std::max(longestCpuNs, threadCpuNs() - cpu);
        --depth_;
        return r;
    }
    qint64 longestNs = 0;
    qint64 longestCpuNs = 0;

private:
    int depth_ = 0;
};

TimingApplication* timingApp() { return static_cast<TimingApplication*>(qApp); }

template <typename W>
W* widget(const brindelor::form::Control* control)
{
    return dynamic_cast<W*>(brindelor::ui::FormWindow::widgetOf(*control));
}

Tform_CALC* window()
{
    static Tform_CALC* w = [] {
        auto* form = new Tform_CALC(brindelor::app::Application::instance()->form());
        QWidget* top = widget<QWidget>(form);
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            std::fputs("window_bench: the window was never activated\n", stderr);
        return form;
    }();
    return w;
}

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

void BM_ChangeOfChoice(benchmark::State& state)
{
    Tform_CALC* w = window();
    auto* entry = widget<brindelor::ui::CalcEdit>(w->JvCalcEdit1);
    auto* k3 = widget<QRadioButton>(w->RadioButton3);
    auto* k5 = widget<QRadioButton>(w->RadioButton5);
    auto* delta = widget<QLineEdit>(w->Edit_delta);
    entry->setText(QStringLiteral("41,81"));
    bool k = false;
    for (auto _ : state) {
        // Alternating keeps every iteration a real change of choice.
        (k ? k5 : k3)->click();
        k = !k;
        benchmark::DoNotOptimize(delta->text());
    }
}
BENCHMARK(BM_ChangeOfChoice)->Unit(benchmark::kMicrosecond);

struct Answer {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
};

// A key as a user presses it, then the loop until the window has answered
// it, paint included: how long the window was deaf.
Answer keyAnswered(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* top = widget<QWidget>(window());
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = threadCpuNs();
    QTest::keyClick(top->windowHandle(), key, modifiers);
    QApplication::processEvents();
    return {timer.nsecsElapsed(), threadCpuNs() - cpu};
}

struct PasteTimes {
    Answer paste; // Ctrl+V until the window answers again
    Answer after; // the slowest of the keys after it, likewise
    qint64 longestEventNs = 0;
    qint64 longestEventCpuNs = 0;
};

// Pastes text into the focused, empty entry, then moves the caret, types,
// deletes, leaves and comes back, as a user would next.
PasteTimes pasteAndEdit(const QString& text)
{
    Tform_CALC* w = window();
    auto* entry = widget<brindelor::ui::CalcEdit>(w->JvCalcEdit1);
    entry->setFocus(Qt::OtherFocusReason);
    entry->setText(QString());
    QApplication::clipboard()->setText(text);
    QApplication::processEvents();
    timingApp()->longestNs = 0;
    timingApp()->longestCpuNs = 0;

    PasteTimes times;
    times.paste = keyAnswered(Qt::Key_V, Qt::ControlModifier);
    if (entry->text().size() != text.size())
        std::fputs("window_bench: the paste did not go in whole\n", stderr);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> next[] = {
        {Qt::Key_Home, Qt::NoModifier},       {Qt::Key_5, Qt::NoModifier},         {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : next) {
        const Answer a = keyAnswered(key, modifiers);
        times.after.wallNs = std::max(times.after.wallNs, a.wallNs);
        times.after.cpuNs = std::max(times.after.cpuNs, a.cpuNs);
    }
    times.longestEventNs = timingApp()->longestNs;
    times.longestEventCpuNs = timingApp()->longestCpuNs;
    return times;
}

QString digits(qsizetype count) { return QStringLiteral("1234567890").repeated(count / 10 + 1).left(count); }

// Goal: no single event over 20 ms.
void BM_TenThousandDigitsLongestEvent(benchmark::State& state)
{
    const QString pasted = digits(10000);
    pasteAndEdit(digits(10)); // the first focus moves and paints polish what they meet
    qint64 longest = 0;
    qint64 longestCpu = 0;
    qint64 paste = 0;
    for (auto _ : state) {
        const PasteTimes t = pasteAndEdit(pasted);
        longest = std::max(longest, t.longestEventNs);
        longestCpu = std::max(longestCpu, t.longestEventCpuNs);
        paste = std::max(paste, t.paste.wallNs);
    }
    state.counters["longest_event_ms"] = ms(longest);
    state.counters["longest_event_cpu_ms"] = ms(longestCpu);
    state.counters["paste_answered_ms"] = ms(paste);
}
BENCHMARK(BM_TenThousandDigitsLongestEvent)->Unit(benchmark::kMillisecond)->Iterations(10);

// Goal: the window answers again within a second of the paste; no crash.
void BM_MegabytePasteAnswered(benchmark::State& state)
{
    const QString pasted = digits(1 << 20);
    pasteAndEdit(digits(10));
    qint64 paste = 0;
    qint64 pasteCpu = 0;
    qint64 after = 0;
    qint64 afterCpu = 0;
    qint64 longest = 0;
    for (auto _ : state) {
        const PasteTimes t = pasteAndEdit(pasted);
        paste = std::max(paste, t.paste.wallNs);
        pasteCpu = std::max(pasteCpu, t.paste.cpuNs);
        after = std::max(after, t.after.wallNs);
        afterCpu = std::max(afterCpu, t.after.cpuNs);
        longest = std::max(longest, t.longestEventNs);
    }
    state.counters["paste_answered_ms"] = ms(paste);
    state.counters["paste_answered_cpu_ms"] = ms(pasteCpu);
    state.counters["slowest_key_after_ms"] = ms(after);
    state.counters["slowest_key_after_cpu_ms"] = ms(afterCpu);
    state.counters["longest_event_ms"] = ms(longest);
}
BENCHMARK(BM_MegabytePasteAnswered)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
