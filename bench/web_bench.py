"""The page in headless Chromium, measured (never asserted): load to an
interactive window against a bare page with the same controls, the file's
size, one change of choice to the five fields written, and a paste of
100,000 digits until the page answers again.

The bare page is the page itself as it stands once started (the same
elements, attributes and style sheet), without its program: a script only
gives its entry the focus. What the page takes beyond it is the program's
own cost.

    web_bench.py PAGE"""

import gzip
import os
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from page import Browser, Keys  # noqa: E402  (the same Chromium as the tests)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

RUNS = 21


def url(path):
    return "file://" + os.path.abspath(path)


def wait(driver, script, timeout=30):
    end = time.monotonic() + timeout
    while True:
        value = driver.execute_script(script)
        if value is not None and value is not False:
            return value
        if time.monotonic() > end:
            raise TimeoutError(script)
        time.sleep(0.005)


def ready(driver, address):
    """Milliseconds from the navigation's start to the window ready for the user."""
    driver.get("about:blank")
    driver.get(address)
    return wait(driver, "const m = performance.getEntriesByName('brindelor-ready');"
                        " return m.length ? m[0].startTime : null;")


def bare_page(driver, page, folder):
    """The page's document once started, without its scripts, beside it."""
    ready(driver, url(page))
    markup = driver.execute_script("""
        const root = document.documentElement.cloneNode(true);
        for (const script of root.querySelectorAll('script')) script.remove();
        return '<!doctype html>\\n' + root.outerHTML;""")
    script = ("<script>document.getElementById('JvCalcEdit1').focus();"
              " performance.mark('brindelor-ready');</script>")
    path = os.path.join(folder, "bare.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(markup.replace("</body>", script + "</body>", 1))
    return path


def main():
    page = sys.argv[1]
    browser = Browser("fr-FR")
    driver = browser.driver
    folder = tempfile.TemporaryDirectory()
    try:
        bare = bare_page(driver, page, folder.name)
        raw = open(page, "rb").read()
        print("size of %s: %.1f KB, %.1f KB gzipped (goals: 400 KB, 150 KB)"
              % (os.path.basename(page), len(raw) / 1024, len(gzip.compress(raw, 9)) / 1024))

        # Wall time, and the main thread's own clock (what a busy machine
        # disturbs least).
        driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "threadTicks"})
        times = {"brindelor": [], "bare page": []}
        threads = {"brindelor": [], "bare page": []}
        ready(driver, url(page))  # warm
        for _ in range(RUNS):
            for name, address in (("brindelor", url(page)), ("bare page", url(bare))):
                times[name].append(ready(driver, address))
                metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
                threads[name].append(1000 * next(m["value"] for m in metrics if m["name"] == "TaskDuration"))
        print("load to an interactive window, %d runs each, alternating:" % RUNS)
        print("%-11s %12s %12s %16s" % ("", "median", "fastest", "main thread"))
        for name, values in times.items():
            print("%-11s %9.1f ms %9.1f ms %13.1f ms"
                  % (name, statistics.median(values), min(values), statistics.median(threads[name])))
        print("%-11s %11.2fx %11.2fx %15.2fx   (goal: 1.5x)" % (
            "ratio", statistics.median(times["brindelor"]) / statistics.median(times["bare page"]),
            min(times["brindelor"]) / min(times["bare page"]),
            statistics.median(threads["brindelor"]) / statistics.median(threads["bare page"])))

        # A change of choice: the option's click to the five fields written,
        # run many times in the page (its clock is coarse).
        ready(driver, url(page))
        ActionChains(driver).send_keys("100").perform()
        per_change = driver.execute_script("""
            const options = [document.getElementById('RadioButton5'), document.getElementById('RadioButton6')];
            const n = 2000;
            const start = performance.now();
            for (let i = 0; i < n; ++i) options[i % 2].click();
            return (performance.now() - start) / n;""")
        fields = driver.execute_script("return ['Edit_taux', 'Edit_valeur_13', 'Edit_valeur_14',"
                                       " 'Edit_valeur_14_JO', 'Edit_delta']"
                                       ".map(id => document.getElementById(id).value).join(' / ')")
        print("a change of choice to the five fields written: %.1f us (goal: under 1 ms; last: %s)"
              % (per_change * 1000, fields))

        # 100,000 digits copied from a field, pasted into the entry with
        # Ctrl+V; then Tab away. Each until the next frame is drawn.
        ready(driver, url(page))
        driver.execute_script("const e = document.getElementById('Edit_delta');"
                              " e.value = '1234567890'.repeat(10000); e.focus(); e.select();")
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        ActionChains(driver).move_to_element(driver.find_element(By.ID, "JvCalcEdit1")).click().perform()
        driver.execute_script("""
            window.__answer = {};
            addEventListener('keydown', event => {
                const name = event.key === 'Tab' ? 'tab' : event.ctrlKey && event.key === 'v' ? 'paste' : null;
                if (!name) return;
                const start = performance.now();
                requestAnimationFrame(() => setTimeout(() => { window.__answer[name] = performance.now() - start; }));
            }, true);""")
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        paste = wait(driver, "return window.__answer.paste")
        length = driver.execute_script("return document.getElementById('JvCalcEdit1').value.length")
        ActionChains(driver).send_keys(Keys.TAB).perform()
        leave = wait(driver, "return window.__answer.tab")
        print("a paste of 100,000 digits until the page answers: %.0f ms (goal: under 1 s; %d characters in);"
              " leaving the entry then: %.0f ms" % (paste, length, leave))
    finally:
        browser.quit()
        folder.cleanup()


if __name__ == "__main__":
    main()
