"""The modifier options on the page: clicks, arrows, Tab, and the window's
start and tab order, with real key and mouse events."""

from page import Keys, PageTest, main, page_url

GROUP1 = ["RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6"]
GROUP2 = ["RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12"]


class OptionsTest(PageTest):
    def test_start(self):
        self.assertEqual(self.driver.title, "Brindelor")
        self.assertEqual(self.js("return document.getElementById('caption').textContent"), "Brindelor")
        self.assertEqual(self.focused(), "JvCalcEdit1")
        self.assertEqual(self.value("JvCalcEdit1"), "")
        self.assertEqual(self.results(), [""] * 5)
        for group in (GROUP1, GROUP2):
            self.assertEqual([self.checked(id) for id in group], [False] * 5 + [True])
        self.assertEqual(self.beeps(), 0)

    def test_typical_road(self):
        self.keys("100")
        self.click("RadioButton5")
        self.assertEqual(self.focused(), "RadioButton5")
        self.assertTrue(self.checked("RadioButton5"))
        self.assertFalse(self.checked("RadioButton6"))
        self.assertEqual(self.results(), ["11,5%", "111,5", "124,32", "123", "1,32"])
        # The entry, no longer focused, shows its value.
        self.assertEqual(self.shown(), "100")
        self.click("RadioButton11")  # the same modifier in both groups
        self.assertEqual(self.results(), ["23%", "123", "151,29", "146", "5,29"])

    def test_tab_order(self):
        # Tab stops only at the checked option of each group; the hidden
        # button is skipped; it wraps round; Shift+Tab goes back.
        order = ["RadioButton6", "Edit_taux", "RadioButton12", "Edit_valeur_13", "Edit_valeur_14",
                 "Edit_valeur_14_JO", "Edit_delta", "JvCalcEdit1"]
        for expected in order:
            self.keys(Keys.TAB)
            self.assertEqual(self.focused(), expected)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "Edit_delta")
        self.click("RadioButton3")
        self.click("JvCalcEdit1")
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), "RadioButton3")

    def test_arrows_move_check_and_wrap_in_both_groups(self):
        # Down from K wraps through "effacer" to "O"; each move checks the
        # option and recomputes; Up, Left and Right likewise.
        steps = [(Keys.ARROW_DOWN, 5, "0%"), (Keys.ARROW_DOWN, 0, "0,3%"), (Keys.ARROW_UP, 5, "0%"),
                 (Keys.ARROW_LEFT, 4, "11,5%"), (Keys.ARROW_RIGHT, 5, "0%"), (Keys.ARROW_RIGHT, 0, "0,3%")]
        for group, other in ((GROUP1, GROUP2), (GROUP2, GROUP1)):
            self.open(page_url())
            self.click(group[4])
            self.assertEqual(self.value("Edit_taux"), "11,5%")
            for key, index, taux in steps:
                self.keys(key)
                self.assertEqual(self.focused(), group[index])
                self.assertEqual([self.checked(id) for id in group], [i == index for i in range(6)])
                self.assertEqual(self.value("Edit_taux"), taux, (group[index], key))
            self.assertTrue(self.checked(other[5]))

    def test_click_anywhere_in_the_box(self):
        _, _, width, height = self.rect("RadioButton4")
        self.assertEqual((width, height), (57, 17))
        self.keys("100")
        for id, x, y in (("RadioButton4", 1, 1), ("RadioButton3", 56, 16), ("RadioButton2", 40, 8)):
            self.click(id, x, y)
            self.assertTrue(self.checked(id), (id, x, y))
        self.assertEqual(self.value("Edit_taux"), "1,9%")

    def test_click_on_the_checked_option_does_nothing(self):
        self.keys("100")
        self.click("RadioButton6")  # checked since the start: nothing runs
        self.assertEqual(self.results(), [""] * 5)
        self.click("RadioButton2")
        before = self.results()
        self.type_into_entry("200")
        self.click("RadioButton2")
        self.assertEqual(self.results(), before)
        self.click("RadioButton1")
        self.assertEqual(self.value("Edit_valeur_13"), "200,6")

    def test_letters_select_nothing(self):
        self.click("RadioButton5")
        for key in ("O", "9", "x"):
            self.keys(key)
        self.assertTrue(self.checked("RadioButton5"))
        self.assertEqual(self.focused(), "RadioButton5")


if __name__ == "__main__":
    main()
