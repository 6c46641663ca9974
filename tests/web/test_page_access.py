"""The page for every visitor: what the first look says, the keyboard alone (every control reached
by Tab with a focus ring that stands out, a line when the screen loses the keys), an accessibility
audit by axe-core, and a phone's screen of 390 by 844 with its keyboard typing through the
screen's input."""
import os
import re
import struct
import unittest
import zlib

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from page_driver import PageTest, scratch_path
from readout_panel import ReadoutPanel, random_letters

AXE_JS = os.environ.get('AXE_JS', '')
PHONE = {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True}
SMALLEST_RING_CONTRAST = 3.0
SCREEN_TEXT = 'document.getElementById("screen-text").textContent'


def tiny_png():
    """A 1 by 1 PNG."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack('>IIBBBBB', 1, 1, 8, 0, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b'\x00\x80')) + chunk(b'IEND', b''))


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def rgb_of(css):
    return tuple(int(v) for v in re.findall(r'\d+', css)[:3])


class AccessPageTest(PageTest):
    def audit(self):
        """axe-core's violations on the page as it is now, of any impact."""
        if not AXE_JS or not os.path.exists(AXE_JS):
            self.fail(f'no axe-core at AXE_JS ({AXE_JS!r}): the tests\' CMake installs it with npm')
        with open(AXE_JS, encoding='utf-8') as file:
            self.page.script(file.read())
        return self.page.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'axe.run(document).then((r) => done(r.violations.map((v) =>'
            '  `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`)));')

    def screen_text(self):
        return self.page.script(f'return {SCREEN_TEXT}')

    def keys_note(self):
        return self.page.script('return document.getElementById("keys-note").textContent')


class FirstLookTest(AccessPageTest):
    def test_the_page_says_what_it_is_and_what_to_do(self):
        self.page.open()
        self.assertIn('emulated PC', self.page.script('return document.querySelector("h1").textContent'))
        self.assertIn('leaves this browser', self.page.script(
            'return document.querySelector(".intro").textContent'))
        self.assertTrue(self.page.script(
            'const p = document.getElementById("screen-prompt");'
            'return p.checkVisibility() && p.textContent === "Choose a program and press Run"'))
        self.page.open(program='PLATE1', machine='vesa', clock='fast')
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        self.assertFalse(self.page.script(
            'return document.getElementById("screen-prompt").checkVisibility()'))
        self.assertIn('Press a key', self.keys_note())
        ActionChains(self.page.driver).send_keys('x').perform()
        self.page.wait_for_end()
        self.assertEqual(self.keys_note(), '')

    def test_a_dropped_picture_is_told_how_mkplate_makes_a_program_of_it(self):
        picture = scratch_path(self, 'holiday.png')
        with open(picture, 'wb') as file:
            file.write(tiny_png())
        self.page.open(machine='vesa', clock='fast')
        self.page.open_file(picture)
        self.page.wait_for('document.body.dataset.opened === "image"')
        message = self.page.script('return document.getElementById("message").textContent')
        self.assertIn('mkplate --fit vga holiday.png HOLIDAY.EXE', message)
        self.assertIsNone(self.page.script('return document.body.dataset.state'))

    def test_a_text_only_run_shows_no_picture(self):
        self.page.open(program='PLATE1', machine='vga', tail='?', clock='fast')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertIsNone(self.page.script('return document.body.dataset.pictureShown'))

    def test_leaving_warns_only_while_a_ciphertext_is_typed(self):
        leaving = ('const e = new Event("beforeunload", {cancelable: true});'
                   'window.dispatchEvent(e); return e.defaultPrevented;')
        self.page.open(program='VEXLOR')
        self.page.wait_for(f'{SCREEN_TEXT}.includes("To begin")')
        self.assertFalse(self.page.script(leaving))
        ActionChains(self.page.driver).send_keys(' ', Keys.ENTER).perform()
        self.page.wait_for(f'{SCREEN_TEXT}.includes("Enter ciphertext")')
        self.assertFalse(self.page.script(leaving))
        ActionChains(self.page.driver).send_keys('ABC').perform()
        self.page.wait_for(f'{SCREEN_TEXT}.includes("ABC")')
        self.assertTrue(self.page.script(leaving))

    def test_vexlor_note_says_the_free_space_is_the_browser_estimate(self):
        self.page.open(program='VEXLOR')
        note = self.page.script('return document.querySelector("#vexlor-panel .note").textContent')
        self.assertIn("browser's own estimate", note)


class KeyboardTest(AccessPageTest):
    def tab_round(self):
        """What Tab reaches, once round the page: id (or tag) and focus ring of each."""
        reached = []
        for _ in range(60):
            ActionChains(self.page.driver).send_keys(Keys.TAB).perform()
            at = self.page.script(
                'const e = document.activeElement;'
                'const ringed = e.type === "file" ? e.closest("label") : e;'
                'const s = getComputedStyle(ringed);'
                'return [e.id || e.tagName, s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor,'
                '        getComputedStyle(document.body).backgroundColor];')
            if at[0] == 'BODY':
                continue  # past the last control, before the first again
            if any(at[0] == name for name, *_ in reached):
                break
            reached.append(at)
        return reached

    def test_every_control_is_reached_by_tab_with_a_ring_that_stands_out(self):
        self.page.open(program='VEXLOR')
        self.page.wait_for(f'{SCREEN_TEXT}.includes("To begin")')
        reached = self.tab_round()
        names = [name for name, *_ in reached]
        for control in ('program', 'run', 'fullscreen', 'save', 'monitor', 'vexlor-upload',
                        'vexlor-mute', 'readout-text', 'readout-file', 'readout-search'):
            self.assertIn(control, names)
        for name, style, width, colour, page_colour in reached:
            with self.subTest(control=name):
                self.assertNotEqual(style, 'none')
                self.assertGreaterEqual(width, 2)
                self.assertGreaterEqual(contrast(rgb_of(colour), rgb_of(page_colour)),
                                        SMALLEST_RING_CONTRAST)

    def test_a_line_says_when_the_screen_loses_the_keys(self):
        self.page.open(program='PLATE1', machine='vesa', clock='fast')
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        ActionChains(self.page.driver).send_keys(Keys.TAB).perform()
        self.page.wait_for('document.getElementById("keys-note").textContent.includes("no longer")')
        self.assertIn('click the screen', self.keys_note())
        self.page.driver.find_element('id', 'monitor').click()
        self.page.wait_for('document.getElementById("keys-note").textContent.includes("Press a key")')
        ActionChains(self.page.driver).send_keys('q').perform()
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertEqual(self.page.exit_code(), ord('q'))

    def test_the_audit_finds_nothing(self):
        cases = {'the first look': {}, 'a picture': {'program': 'PLATE1', 'machine': 'vesa',
                                                     'clock': 'fast'},
                 'VEXLOR': {'program': 'VEXLOR'}}
        for name, settings in cases.items():
            with self.subTest(case=name):
                self.page.open(**settings)
                if settings.get('program') == 'VEXLOR':
                    self.page.wait_for(f'{SCREEN_TEXT}.includes("To begin")')
                elif settings:
                    self.page.wait_for('document.body.dataset.pictureShown === "1"')
                self.assertEqual(self.audit(), [])
        with self.subTest(case='a hit and its grid'):
            self.page.open()
            panel = ReadoutPanel(self.page)
            panel.give(pasted=random_letters(5, 3000), words='ABC,DEF', skips='2-20')
            self.assertEqual(panel.search(), 'done')
            self.page.driver.find_element('css selector', '#readout-hits button').click()
            self.page.wait_for('document.querySelector("#readout-grid svg")')
            self.assertEqual(self.audit(), [])


class PhoneTest(AccessPageTest):
    """A phone's screen of 390 by 844 CSS pixels, with touch."""

    def setUp(self):
        self.page.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', PHONE)
        self.page.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                         {'enabled': True, 'maxTouchPoints': 5})

    def tearDown(self):
        self.page.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        self.page.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})

    def assert_nothing_wider_than_the_screen(self):
        wide = self.page.script(
            'return [...document.querySelectorAll("body *")].filter((e) => e.checkVisibility()'
            '  && !e.closest("#readout-grid, .readout-results > div:first-child, #screen-text")'
            '  && e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)'
            '  .map((e) => e.id || e.tagName);')
        self.assertEqual(wide, [])
        self.assertLessEqual(self.page.script('return document.documentElement.scrollWidth'),
                             PHONE['width'])

    def type_on_phone(self, text):
        """What a phone's keyboard does: text put into the focused input, with an input event."""
        self.page.script('const k = document.getElementById("screen-keys");'
                         'k.value = arguments[0];'
                         'k.dispatchEvent(new InputEvent("input", {inputType: "insertText", data: arguments[0]}));',
                         text)

    def test_one_column_and_a_hit_grid_in_view(self):
        self.page.open()
        self.assert_nothing_wider_than_the_screen()
        panel = ReadoutPanel(self.page)
        panel.give(pasted=random_letters(5, 3000), words='ABC,DEF', skips='2-20')
        self.assertEqual(panel.search(), 'done')
        self.page.driver.find_element('css selector', '#readout-hits button').click()
        self.page.wait_for('document.querySelector("#readout-grid svg")')
        grid = self.page.script('const r = document.getElementById("readout-grid").getBoundingClientRect();'
                                'return [r.left, r.right, r.width];')
        self.assertGreaterEqual(grid[0], 0)
        self.assertLessEqual(grid[1], PHONE['width'])
        self.assertGreater(grid[2], PHONE['width'] / 2)
        self.assert_nothing_wider_than_the_screen()

    def test_a_tap_on_the_screen_takes_the_phone_keyboard_to_the_program(self):
        self.page.open(program='VEXLOR')
        self.page.wait_for(f'{SCREEN_TEXT}.includes("To begin")')
        self.assert_nothing_wider_than_the_screen()
        self.page.driver.find_element('id', 'monitor').click()
        focused = self.page.script('const e = document.activeElement;'
                                   'return [e.id, e.getAttribute("aria-label")];')
        self.assertEqual(focused, ['screen-keys', 'Keys for the screen'])
        self.type_on_phone(' ')
        ActionChains(self.page.driver).send_keys(Keys.ENTER).perform()
        self.page.wait_for(f'{SCREEN_TEXT}.includes("Enter ciphertext")')
        self.type_on_phone('ABCD')
        self.page.wait_for(f'{SCREEN_TEXT}.includes("ABCD")')
        self.page.script('const k = document.getElementById("screen-keys");'
                         'k.dispatchEvent(new InputEvent("input", {inputType: "deleteContentBackward"}));')
        self.page.wait_for(f'!{SCREEN_TEXT}.includes("ABCD")')
        self.assertIn('ABC', self.screen_text())
        # The row of keys a phone lacks: Escape leaves the entry screen, the keyboard stays.
        self.page.driver.find_element('css selector', '#screen-key-row [data-key="Escape"]').click()
        self.page.wait_for(f'!{SCREEN_TEXT}.includes("Enter ciphertext")')
        self.assertEqual(self.page.script('return document.activeElement.id'), 'screen-keys')

    def test_a_picture_key_wait_ends_from_the_phone_keyboard(self):
        self.page.open(program='PLATE2', machine='vesa', clock='fast')
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        self.page.driver.find_element('id', 'monitor').click()
        self.type_on_phone('k')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertEqual(self.page.exit_code(), ord('k'))


if __name__ == '__main__':
    unittest.main()
