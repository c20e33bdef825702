"""The page's pixels: the declared colours and the style's, where the layout
puts each control, as a user sees them."""

from page import PageTest, main

# The style "Slate Classico".
WINDOW = (0xD4, 0xDA, 0xE0)
WINDOW_TEXT = (0x1E, 0x29, 0x35)
BASE = (0xFF, 0xFF, 0xFF)
LIGHT = (0xF6, 0xF8, 0xFA)
HIGHLIGHT = (0x55, 0x70, 0x8F)


class LookTest(PageTest):
    def setUp(self):
        super().setUp()
        self.keys("100")
        self.click("RadioButton5")
        self.click("Label3")  # the pointer off the options and links
        self.image = self.screenshot()

    def at(self, id, x, y):
        left, top, _, _ = self.rect(id)
        return self.image.pixel(left + x, top + y)

    def count(self, id, test, margin=0):
        left, top, width, height = self.rect(id)
        return sum(1 for p in self.image.pixels((left, top, width + margin, height + margin)) if test(p))

    def test_places(self):
        # The client area, and a control of each parent at its place in it.
        left, top, width, height = self.rect("form_CALC")
        self.assertEqual((width, height), (220, 359))
        for id, place in (("JvCalcEdit1", (114, 10, 94, 21)), ("RadioButton5", (8 + 16, 35 + 112, 57, 17)),
                          ("Edit_delta", (7 + 107, 213 + 102, 75, 21))):
            x, y, w, h = self.rect(id)
            self.assertEqual((x - left, y - top, w, h), place, id)
        self.assertFalse(self.js("return document.getElementById('Button1').getClientRects().length > 0"))

    def test_declared_colours(self):
        self.assertEqual(self.at("form_CALC", 3, 3), WINDOW)
        self.assertEqual(self.at("GroupBox3", 10, 130), (240, 240, 240))
        self.assertEqual(self.at("Edit_taux", 4, 10), (255, 128, 128))
        self.assertEqual(self.at("Edit_valeur_13", 4, 10), BASE)
        # The texts: yellow, silver struck out, red, blue links.
        self.assertGreater(self.count("Edit_taux", lambda p: p[0] > 230 and p[1] > 230 and p[2] < 80), 5)
        self.assertGreater(self.count("Edit_valeur_14", lambda p: p == (192, 192, 192)), 5)
        self.assertGreater(self.count("Edit_delta", lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60), 5)
        for link in ("JvLabel2", "JvLabel1"):
            self.assertGreater(self.count(link, lambda p: p == (0, 0, 255)), 10, link)
        # The shadow of "JO 2012", 2 px right and down, in the style's light.
        self.assertGreater(self.count("JvLabel1", lambda p: p == LIGHT, margin=2), 5)
        self.assertGreater(self.count("Label3", lambda p: max(abs(a - b) for a, b in zip(p, WINDOW_TEXT)) < 24), 5)
        # The checked option's mark.
        self.assertEqual(self.at("RadioButton5", 6, 8), HIGHLIGHT)
        self.assertNotEqual(self.at("RadioButton6", 6, 8), HIGHLIGHT)


if __name__ == "__main__":
    main()
