"""The page in a real headless Chromium, driven by WebDriver with real key
and mouse events (WebDriver Actions, which Chromium receives as trusted
input). The page beeps through a counter the tests read; window.open is
stubbed by the tests that click the links."""

import os
import struct
import sys
import tempfile
import unittest
import zlib

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
    from selenium.common.exceptions import TimeoutException
except ImportError:  # pragma: no cover
    webdriver = None

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SKIP = 77  # ctest's SKIP_RETURN_CODE

PAGE = os.environ.get("BRINDELOR_PAGE", "")
RESULTS = ["Edit_taux", "Edit_valeur_13", "Edit_valeur_14", "Edit_valeur_14_JO", "Edit_delta"]
NNBSP = "\u202f"  # French digit groups


def page_url():
    return "file://" + os.path.abspath(PAGE)


class Browser:
    """One Chromium with a fresh profile, in the given language."""

    def __init__(self, language="fr-FR", size=(640, 720)):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        self.profile = tempfile.TemporaryDirectory()
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--force-device-scale-factor=1", "--window-size=%d,%d" % size,
                         "--user-data-dir=" + self.profile.name):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def quit(self):
        self.driver.quit()
        self.profile.cleanup()


class PageTest(unittest.TestCase):
    """A fresh page for every test, in a browser shared by the class."""

    language = "fr-FR"

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(cls.language)
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.open(page_url())

    def open(self, url):
        """Loaded, and the window shown (the WebAssembly starts after the load)."""
        self.driver.get(url)
        try:
            WebDriverWait(self.driver, 10).until(
                lambda d: d.execute_script("return performance.getEntriesByName('brindelor-ready').length > 0"))
        except TimeoutException:
            self.fail("the page shows no window: " + str(self.console()))

    def console(self):
        try:
            return self.driver.get_log("browser")
        except Exception:
            return []

    # ---- reading the page ----
    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def value(self, id):
        return self.js("return document.getElementById(arguments[0]).value", id)

    def results(self):
        return [self.value(id) for id in RESULTS]

    def shown(self):
        """What the entry shows without the focus."""
        return self.js("return document.querySelector('.calcedit .shown').textContent")

    def focused(self):
        return self.js("return document.activeElement.id")

    def checked(self, id):
        return self.js("return document.getElementById(arguments[0]).getAttribute('aria-checked')", id) == "true"

    def beeps(self):
        return self.js("return window.__brindelorBeeps || 0")

    def rect(self, id):
        r = self.js("return document.getElementById(arguments[0]).getBoundingClientRect().toJSON()", id)
        return (r["left"], r["top"], r["width"], r["height"])

    def calculator_open(self):
        return self.js("const c = document.getElementById('calculator'); return c !== null && !c.hidden")

    # ---- real input ----
    def actions(self):
        return ActionChains(self.driver)

    def keys(self, *keys):
        """Typed into whatever has the focus."""
        self.actions().send_keys(*keys).perform()

    def chord(self, modifier, key):
        self.actions().key_down(modifier).send_keys(key).key_up(modifier).perform()

    def click(self, id, x=None, y=None):
        """A left click, at (x, y) from the element's top-left corner if given."""
        element = self.element(id)
        if x is None:
            self.actions().move_to_element(element).click().perform()
            return
        _, _, width, height = self.rect(id)
        # WebDriver's offsets are from the element's centre.
        self.actions().move_to_element_with_offset(element, int(x - width / 2), int(y - height / 2)) \
            .click().perform()

    def type_into_entry(self, text):
        self.click("JvCalcEdit1")
        self.chord(Keys.CONTROL, "a")
        self.keys(text)

    def put_on_clipboard(self, text):
        """Copied from a result field, as a user would: typed there, selected, Ctrl+C."""
        self.click("Edit_delta")
        self.chord(Keys.CONTROL, "a")
        self.keys(text)
        self.chord(Keys.CONTROL, "a")
        self.chord(Keys.CONTROL, "c")

    def stub_window_open(self):
        self.js("window.__opened = []; window.open = function (url, target, features) {"
                " window.__opened.push([url, target, features]); return null; };")

    def opened(self):
        return self.js("return window.__opened")

    # ---- pixels ----
    def screenshot(self):
        return Image(self.driver.get_screenshot_as_png())


class Image:
    """A PNG as Chromium writes it (8-bit RGB or RGBA, not interlaced)."""

    def __init__(self, png):
        assert png[:8] == b"\x89PNG\r\n\x1a\n"
        pos, data = 8, b""
        while pos < len(png):
            length, kind = struct.unpack(">I4s", png[pos:pos + 8])
            chunk = png[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
                assert depth == 8 and colour in (2, 6) and interlace == 0
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                data += chunk
            pos += 12 + length
        raw = zlib.decompress(data)
        stride = self.width * self.channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                a = line[i - self.channels] if i >= self.channels else 0
                b = previous[i]
                c = previous[i - self.channels] if i >= self.channels else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            previous = line
        self.rows = rows

    def pixel(self, x, y):
        x, y = int(x), int(y)
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def pixels(self, rect):
        left, top, width, height = (int(v) for v in rect)
        for y in range(top, top + height):
            for x in range(left, left + width):
                yield self.pixel(x, y)


def main():
    if webdriver is None or not os.access(CHROMIUM, os.X_OK) or not os.access(CHROMEDRIVER, os.X_OK):
        print("skipped: needs chromium, chromium-driver and python3-selenium (make test installs them)")
        sys.exit(SKIP)
    if not os.path.isfile(PAGE):
        print("BRINDELOR_PAGE names no page: %r" % PAGE)
        sys.exit(1)
    unittest.main(verbosity=2)
