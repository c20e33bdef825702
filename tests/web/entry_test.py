"""The base-tariff entry on the page: typing, pasting, leaving, Escape and
the drop-down calculator, with real key and mouse events."""

from page import NNBSP, Keys, PageTest, main


class EntryTest(PageTest):
    def test_refused_keys_beep(self):
        # The third decimal, a letter, a second separator: refused, one beep
        # each; "." and "," both type the locale's separator.
        cases = [("12,345", "12,34", 1), ("1.5", "1,5", 0), ("7a", "7", 1), ("3,1,", "3,1", 1),
                 ("-2-", "-2", 1)]
        for typed, text, beeps in cases:
            before = self.beeps()
            self.type_into_entry(typed)
            self.assertEqual(self.value("JvCalcEdit1"), text, typed)
            self.assertEqual(self.beeps() - before, beeps, typed)

    def test_every_paste_is_checked_before_it_goes_in(self):
        self.put_on_clipboard("1,2,3")
        self.type_into_entry("5")
        self.chord(Keys.CONTROL, "v")
        self.assertEqual(self.value("JvCalcEdit1"), "5")
        self.assertEqual(self.beeps(), 1)
        self.chord(Keys.SHIFT, Keys.INSERT)
        self.assertEqual(self.value("JvCalcEdit1"), "5")
        self.assertEqual(self.beeps(), 2)
        # A sign among the digits once pasted at the caret.
        self.put_on_clipboard("-4")
        self.click("JvCalcEdit1")
        self.keys(Keys.END)
        self.chord(Keys.CONTROL, "v")
        self.assertEqual(self.value("JvCalcEdit1"), "5")
        self.assertEqual(self.beeps(), 3)
        # Kept: a grouped number over the selection; a text without digits.
        for pasted in ("1 234,5", "abc"):
            self.put_on_clipboard(pasted)
            self.type_into_entry("9")
            self.chord(Keys.CONTROL, "a")
            self.chord(Keys.CONTROL, "v")
            self.assertEqual(self.value("JvCalcEdit1"), pasted)
        self.assertEqual(self.beeps(), 3)
        # Undo takes back a kept paste as one step.
        self.chord(Keys.CONTROL, "z")
        self.assertEqual(self.value("JvCalcEdit1"), "9")

    def test_grouping_on_leaving(self):
        self.keys("1234,5")
        self.keys(Keys.TAB)
        self.assertEqual(self.shown(), "1" + NNBSP + "234,5")
        self.assertEqual(self.value("JvCalcEdit1"), "1" + NNBSP + "234,5")
        self.keys(Keys.ARROW_UP)  # "K": the value read is 1234.5
        self.assertEqual(self.value("Edit_valeur_13"), "1376,47")
        # Back by the keyboard, the text is selected: typing replaces it.
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "JvCalcEdit1")
        self.keys("7")
        self.assertEqual(self.value("JvCalcEdit1"), "7")
        # Without the focus a value of 0 shows as 0.
        self.type_into_entry("0,00")
        self.keys(Keys.TAB)
        self.assertEqual(self.value("JvCalcEdit1"), "")
        self.assertEqual(self.shown(), "0")

    def test_escape(self):
        self.keys("100")
        self.click("RadioButton5")
        results = ["11,5%", "111,5", "124,32", "123", "1,32"]
        # In the entry: emptied, the focus stays, no beep, nothing computed.
        self.click("JvCalcEdit1")
        self.keys(Keys.ESCAPE)
        self.assertEqual((self.value("JvCalcEdit1"), self.focused(), self.beeps()), ("", "JvCalcEdit1", 0))
        self.assertEqual(self.results(), results)
        # In an option: the entry emptied and focused, the option unchanged.
        self.type_into_entry("100")
        self.click("RadioButton5")
        self.keys(Keys.ESCAPE)
        self.assertEqual((self.value("JvCalcEdit1"), self.focused()), ("", "JvCalcEdit1"))
        self.assertTrue(self.checked("RadioButton5"))
        self.assertEqual(self.results(), results)
        # In a result field: the same.
        self.click("Edit_delta")
        self.keys(Keys.ESCAPE)
        self.assertEqual(self.focused(), "JvCalcEdit1")
        self.assertEqual(self.value("Edit_delta"), "1,32")
        # The next change computes from 0, and the entry shows it.
        self.click("RadioButton1")
        self.assertEqual(self.results(), ["0,3%", "0", "0", "0", "0"])
        self.assertEqual(self.shown(), "0")
        self.assertEqual(self.beeps(), 0)

    def test_calculator_opens_against_the_entry_and_accepts(self):
        self.keys("12")
        self.actions().key_down(Keys.ALT).send_keys(Keys.ARROW_DOWN).key_up(Keys.ALT).perform()
        self.assertTrue(self.calculator_open())
        self.assertEqual(self.js("return document.getElementById('calculatorDisplay').textContent"), "12")
        # Below the entry, right edges aligned.
        left, top, width, height = self.rect("JvCalcEdit1")
        pleft, ptop, pwidth, _ = self.rect("calculator")
        self.assertEqual((pleft + pwidth, ptop), (left + width, top + height))
        # Keys typed into the entry go to the calculator; Enter accepts.
        self.keys("+3")
        self.assertEqual(self.value("JvCalcEdit1"), "12")
        self.keys(Keys.ENTER)
        self.assertFalse(self.calculator_open())
        self.assertEqual((self.value("JvCalcEdit1"), self.focused()), ("15", "JvCalcEdit1"))
        self.assertEqual(self.results(), [""] * 5)  # accepting computes nothing
        # The button opens it too; its keys clicked, "=" accepts.
        self.click("JvCalcEdit1_dropDown")
        self.assertTrue(self.calculator_open())
        self.assertEqual(self.js("return document.getElementById('keyPoint').textContent"), ",")
        for key in ("keyClear", "key2", "keyPoint", "key5", "keyMultiply", "key4", "keyEquals"):
            self.click(key)
        self.assertFalse(self.calculator_open())
        self.assertEqual(self.value("JvCalcEdit1"), "10")
        # "%" accepts as well: 50 % of nothing pending is 0,5.
        self.click("JvCalcEdit1_dropDown")
        self.keys("50%")
        self.assertEqual(self.value("JvCalcEdit1"), "0,5")
        self.assertEqual(self.focused(), "JvCalcEdit1")

    def test_calculator_discards(self):
        self.keys("12")
        # Escape: the entry's value is set to 0 first; the panel closes
        # without taking its own.
        self.click("JvCalcEdit1_dropDown")
        self.keys("9")
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.calculator_open())
        self.assertEqual((self.value("JvCalcEdit1"), self.focused()), ("", "JvCalcEdit1"))
        # A press elsewhere closes it and goes no further: the option stays
        # as it was.
        self.keys("12")
        self.click("JvCalcEdit1_dropDown")
        self.keys("9")
        self.click("RadioButton5")
        self.assertFalse(self.calculator_open())
        self.assertFalse(self.checked("RadioButton5"))
        self.assertEqual((self.value("JvCalcEdit1"), self.focused()), ("12", "JvCalcEdit1"))
        # The button again: closed.
        self.click("JvCalcEdit1_dropDown")
        self.click("JvCalcEdit1_dropDown")
        self.assertFalse(self.calculator_open())
        # Tab: closed, and the focus moves on.
        self.actions().key_down(Keys.ALT).send_keys(Keys.ARROW_DOWN).key_up(Keys.ALT).perform()
        self.keys("9", Keys.TAB)
        self.assertFalse(self.calculator_open())
        self.assertEqual(self.focused(), "RadioButton6")
        self.assertEqual(self.shown(), "12")
        self.assertEqual(self.results(), [""] * 5)


if __name__ == "__main__":
    main()
