"""What the browser adds around the form: the error box, the links, the
browser's language, and the page itself (one file, from the disk or any
static server, asking the network for nothing)."""

import functools
import http.server
import os
import threading

from page import NNBSP, Browser, Keys, PageTest, main, page_url, PAGE


class ErrorBoxTest(PageTest):
    def test_error_box_and_the_page_going_on(self):
        self.keys("900000000000000")
        self.click("RadioButton5")  # beyond the fixed-point range at once
        self.assertTrue(self.js("return document.getElementById('errorBox').open"))
        self.assertEqual(self.focused(), "errorBox_button")
        # The title from the page's file name, as from the program's on
        # Windows; the message with its ".".
        self.assertEqual(self.js("return document.getElementById('errorBox_caption').textContent"), "brindelor")
        self.assertEqual(self.js("return document.getElementById('errorBox_text').textContent"),
                         "Opération en virgule flottante incorrecte.")
        self.assertTrue(self.js("return document.querySelector('#errorBox svg.icon') !== null"))
        self.assertEqual(self.results(), [""] * 5)  # no field was written
        # Modal: the window under it takes no click.
        self.click("RadioButton1")
        self.assertFalse(self.checked("RadioButton1"))
        self.click("errorBox_button")
        self.assertFalse(self.js("return document.getElementById('errorBox').open"))
        # The option stays checked and has the focus back; the page goes on.
        self.assertEqual(self.focused(), "RadioButton5")
        self.assertTrue(self.checked("RadioButton5"))
        self.type_into_entry("100")
        self.click("RadioButton6")
        self.assertEqual(self.results(), ["0%", "100", "100", "100", "0"])

    def test_error_after_some_fields_and_escape_closes_the_box(self):
        self.keys("800000000000000")
        self.click("RadioButton5")  # the compounded value fails: two fields written
        self.assertEqual(self.results(), ["11,5%", "892000000000000", "", "", ""])
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.js("return document.getElementById('errorBox').open"))
        self.assertEqual(self.focused(), "RadioButton5")
        self.assertEqual(self.value("JvCalcEdit1"), "800" + NNBSP + "000" + NNBSP + "000" + NNBSP + "000"
                         + NNBSP + "000")


class AccessibilityTest(PageTest):
    def test_names_and_roles_for_a_screen_reader(self):
        names = {"Edit_taux": "Augmentation", "Edit_valeur_13": "01/07/2013", "Edit_valeur_14": "01/03/2014",
                 "Edit_valeur_14_JO": "JO 2012", "Edit_delta": "Différence", "JvCalcEdit1": "Tarif de base",
                 "JvCalcEdit1_dropDown": "Ouvrir la calculatrice", "GroupBox2": "2ème Modificateur",
                 "RadioButton12": "effacer", "JvLabel1": "JO 2012"}
        for id, name in names.items():
            self.assertEqual(self.element(id).accessible_name, name, id)
        roles = {"Edit_taux": "textbox", "GroupBox1": "radiogroup", "RadioButton1": "radio",
                 "GroupBox3": "group", "JvLabel2": "link", "JvCalcEdit1_dropDown": "button"}
        for id, role in roles.items():
            self.assertEqual(self.element(id).aria_role, role, id)
        self.assertEqual(self.js("return document.getElementById('RadioButton6').getAttribute('aria-checked')"),
                         "true")


class LinkTest(PageTest):
    def test_click_opens_once_in_a_new_tab(self):
        self.stub_window_open()
        self.keys("100")
        self.click("RadioButton5")
        results = self.results()
        self.click("JvLabel1")
        self.assertEqual(self.opened(), [[
            "https://www.legifrance.gouv.fr/affichTexte.do?cidTexte=JORFTEXT000027478395", "_blank", "noopener"]])
        self.assertEqual(self.results(), results)
        self.assertEqual(self.focused(), "RadioButton5")  # a link takes no focus
        self.actions().double_click(self.element("JvLabel2")).perform()
        self.assertEqual(len(self.opened()), 2)
        self.assertEqual(self.opened()[1][0], "https://www.ameli.fr/accueil-de-la-ccam/trouver-un-acte/index.php")
        # Over the open calculator the first press only closes it; the
        # second is the link's one click.
        self.click("JvCalcEdit1_dropDown")
        self.assertTrue(self.calculator_open())
        self.actions().double_click(self.element("JvLabel2")).perform()
        self.assertFalse(self.calculator_open())
        self.assertEqual(len(self.opened()), 3)

    def test_hot_tracking(self):
        style = ("const s = getComputedStyle(document.getElementById(arguments[0]));"
                 " return [s.fontWeight, s.textDecorationLine, s.color, s.cursor];")
        declared = ["700", "underline", "rgb(0, 0, 255)", "default"]
        window_text = self.js("return getComputedStyle(document.querySelector('.client')).color")
        for id in ("JvLabel2", "JvLabel1"):
            self.assertEqual(self.js(style, id), declared)
            self.actions().move_to_element(self.element(id)).perform()
            self.assertEqual(self.js(style, id), ["400", "none", window_text, "default"])
            self.actions().move_to_element(self.element("Label3")).perform()
            self.assertEqual(self.js(style, id), declared)


class LanguageTest(PageTest):
    def test_english_separators(self):
        browser = Browser("en-US")
        try:
            self.driver = browser.driver
            self.open(page_url())
            self.keys("1234,5")  # "," types the decimal separator here too
            self.click("RadioButton4")
            self.assertEqual(self.shown(), "1,234.5")
            self.assertEqual(self.results(), ["8%", "1333.26", "1439.92", "1432.02", "7.9"])
        finally:
            browser.quit()
            self.driver = type(self).driver

    def test_language_read_again_when_it_changes(self):
        self.keys("1234,5", Keys.TAB)
        self.assertEqual(self.shown(), "1" + NNBSP + "234,5")
        agent = self.js("return navigator.userAgent")
        self.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {"userAgent": agent, "acceptLanguage": "en-US"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setUserAgentOverride",
                        {"userAgent": agent, "acceptLanguage": self.language})
        # What the browser sends when its languages change.
        self.js("window.dispatchEvent(new Event('languagechange'))")
        self.assertEqual(self.shown(), "1,234.5")  # the same number
        self.keys(Keys.ARROW_UP)
        self.assertEqual(self.value("Edit_valeur_13"), "1376.47")


class ServedTest(PageTest):
    def test_one_file_from_a_static_server_and_no_request(self):
        requests = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                requests.append(self.path)

        handler = functools.partial(Handler, directory=os.path.dirname(os.path.abspath(PAGE)))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            self.open("http://127.0.0.1:%d/%s" % (server.server_address[1], os.path.basename(PAGE)))
            self.keys("100")
            self.click("RadioButton5")
            self.assertEqual(self.results(), ["11,5%", "111,5", "124,32", "123", "1,32"])
            self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
            self.assertEqual(requests, ["/" + os.path.basename(PAGE)])
        finally:
            server.shutdown()
            server.server_close()

    def test_from_the_disk_asking_for_nothing(self):
        self.assertTrue(self.driver.current_url.startswith("file://"))
        self.keys("25")
        self.click("RadioButton1")
        self.click("RadioButton8")
        self.assertEqual(self.results(), ["2,2%", "25,55", "26,11", "26,1", "0,01"])
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        self.assertEqual([entry for entry in self.console() if entry.get("level") == "SEVERE"], [])

    def test_older_browsers(self):
        # Without Uint8Array.fromBase64, and refusing to compile WebAssembly
        # on the page's own thread (as browsers did above 4 KB): the page
        # decodes and compiles the other way.
        older = ("delete Uint8Array.fromBase64;"
                 " WebAssembly.Module = function () { throw new RangeError('compile asynchronously'); };")
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": older})
        self.addCleanup(self.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.open(page_url())
        self.assertEqual(self.focused(), "JvCalcEdit1")
        self.keys("100")
        self.click("RadioButton5")
        self.assertEqual(self.results(), ["11,5%", "111,5", "124,32", "123", "1,32"])


if __name__ == "__main__":
    main()
