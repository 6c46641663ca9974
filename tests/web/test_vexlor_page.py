"""VEXLOR in the web page: its screen against the native program's screen model for the same keys,
its drawing through the console font, its files in the browser's storage across a reload, the
file panel, a store that refuses a write, the index program the page cannot start, and the end."""
import base64
import json
import os
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from page_driver import BIN_DIR, PATIENCE_S, PageTest, scratch_path
from test_page import CELL_H, CELL_W, text_row_in_font

# Keys as the native program's script takes them: each character one key, '\r' Enter.
TITLE = ''
ENTRY_ROAD = ' \rTHEQUICKBROWNFOXIUMPSOVERTHELAZYDOG\rM\rTESTA\r \r'
SERIES = '   '          # three series of the readout, a key each
AGAIN = 'XS\r '        # out of the readout, start over, sure: the main choice (the file stays)
D_ROAD = 'D\rTESTA\r\r\r'  # from the main choice: read TESTA, not reversed, skips 2 to 10
QUIT = ' \rABC\r\r \rXX\r\r'  # three letters, a series, and out
TERMINATED = 'VEXLOR.EXE terminated.'
PAGE_FOLDER = '/vexlor'  # VEXLOR's current directory in the page
YELLOW, BLUE = b'\xff\xff\x55', b'\x00\x00\xaa'  # the normal colours, 14 on 1


def native_screen(keys, folder=None):
    """The native program's screen after `keys`, run in `folder` (a fresh one by default), with
    the folder's name where a listing shows it as the page's folder's."""
    with tempfile.TemporaryDirectory() as fresh:
        folder = folder or fresh
        result = subprocess.run([os.path.join(BIN_DIR, 'vexlor_screen'), keys], cwd=folder,
                                capture_output=True, check=True, timeout=PATIENCE_S)
    rows = result.stdout.decode('utf-8').split('\n')
    folder = os.path.realpath(folder)
    return '\n'.join(PAGE_FOLDER.ljust(len(row)) if row.rstrip() == folder else row for row in rows)


def page_keys(keys):
    return keys.replace('\r', Keys.ENTER)


class VexlorPageTest(PageTest):
    """Each test starts VEXLOR on a page whose storage is empty."""

    def setUp(self):
        self.page.open()
        self.page.driver.execute_async_script(
            'const done = arguments[0];'
            'const deleting = indexedDB.deleteDatabase("/vexlor");'
            'deleting.onsuccess = deleting.onerror = () => done();')
        self.start()

    def start(self):
        self.page.open(program='VEXLOR')
        self.wait_for_text('To begin, hit a key')

    def type(self, keys):
        ActionChains(self.page.driver).send_keys(page_keys(keys)).perform()

    def screen_text(self):
        return self.page.script('return document.getElementById("screen-text").textContent')

    def wait_for_text(self, text):
        self.page.wait_for(f'document.getElementById("screen-text").textContent.includes({json.dumps(text)})')

    def assert_screen_is(self, expected):
        """Waits for the page to show `expected` (it may still be working on the keys), then
        compares, so that a difference is shown in full."""
        try:
            self.page.wait_for(
                f'document.getElementById("screen-text").textContent === {json.dumps(expected)}')
        except Exception:  # the wait's time ran out: the comparison below shows why
            pass
        self.assertEqual(self.screen_text(), expected)

    def files(self):
        return self.page.script(
            'return [...document.querySelectorAll("#vexlor-files li[data-name]")].map((li) => li.dataset.name)')

    def download(self, name):
        """The bytes the panel's Download of `name` hands the browser."""
        return base64.b64decode(self.page.driver.execute_async_script(
            'const [name, done] = arguments;'
            'const make = URL.createObjectURL;'
            'URL.createObjectURL = (blob) => {'
            '  URL.createObjectURL = make;'
            '  blob.arrayBuffer().then((buffer) => {'
            '    let s = ""; for (const b of new Uint8Array(buffer)) s += String.fromCharCode(b);'
            '    done(btoa(s)); });'
            '  return make(blob); };'
            'document.querySelector(`#vexlor-files li[data-name="${name}"] button`).click();',
            name))

    def upload(self, path):
        self.page.driver.find_element('id', 'vexlor-upload').send_keys(path)
        name = os.path.basename(path)
        self.page.wait_for(f'document.querySelector(\'#vexlor-files li[data-name="{name}"]\')')


class VexlorScreenTest(VexlorPageTest):
    def test_title_screen_is_the_native_one(self):
        self.assert_screen_is(native_screen(TITLE))

    def test_entry_road_and_d_road_give_the_native_readouts(self):
        self.type(ENTRY_ROAD + SERIES)
        self.assert_screen_is(native_screen(ENTRY_ROAD + SERIES))
        self.type(AGAIN + D_ROAD + SERIES)
        self.assert_screen_is(native_screen(ENTRY_ROAD + SERIES + AGAIN + D_ROAD + SERIES))

    def test_typed_numbers_read_as_natively(self):
        # One skip asked for: too large, out of range, not a number, too small, and 5 at last.
        keys = ' \rABCDEFGHIK\r\r k' + '1e9\r40000\rx1\r1e-400\r.5e1\r'
        self.type(keys)
        self.assert_screen_is(native_screen(keys))

    def test_cursor_and_function_keys_reach_the_program_as_scan_codes(self):
        # At the main choice's line input a key without a character code is no character: the
        # line typed around it is the same as without it.
        self.type(' ')
        self.wait_for_text('To read a disk file')
        ActionChains(self.page.driver).send_keys(
            'D', Keys.ARROW_LEFT, Keys.F1, Keys.F12, Keys.HOME, Keys.ENTER).perform()
        self.type('TESTA')
        self.assert_screen_is(native_screen(' D\rTESTA'))

    def test_refused_keys_sound_the_bell_and_the_page_stays_clean(self):
        self.page.driver.get_log('browser')  # what earlier tests left
        self.type(' \r')
        self.wait_for_text('Enter ciphertext')
        ActionChains(self.page.driver).send_keys('Z', Keys.ARROW_LEFT).perform()
        self.page.wait_for('document.body.dataset.vexlorBells === "2"')
        self.assert_screen_is(native_screen(' \rZ'))
        self.assertEqual(self.page.console_problems(), [])

    def test_screen_is_drawn_with_the_console_font(self):
        width, height, rgb = self.page.canvas()
        self.assertEqual((width, height), (80 * CELL_W, 25 * CELL_H))
        row = 3  # "     This program will print ...", yellow on blue
        text = self.screen_text().split('\n')[row][:40]
        lit = []
        for y in range(row * CELL_H, (row + 1) * CELL_H):
            line = ''
            for x in range(len(text) * CELL_W):
                at = (y * width + x) * 3
                self.assertIn(rgb[at:at + 3], (YELLOW, BLUE))
                line += '#' if rgb[at:at + 3] == YELLOW else '.'
            lit.append(line)
        self.assertEqual(lit, text_row_in_font(text))

    def test_run_again_stops_the_run_and_starts_afresh(self):
        self.type(' \rABC')
        self.wait_for_text('Enter ciphertext')
        self.page.driver.find_element('id', 'run').click()
        self.assert_screen_is(native_screen(TITLE))
        self.type(' \rABC')
        self.assert_screen_is(native_screen(' \rABC'))

    def test_index_program_is_not_found_and_the_title_comes_back(self):
        self.type('M')
        self.wait_for_text('To view an index of occurrences')
        self.type('B')
        self.page.wait_for('document.body.dataset.vexlorNotFound === "ZEPHLO"')
        self.assertIn('no command processor', self.page.script(
            'return document.getElementById("vexlor-note").textContent'))
        self.assert_screen_is(native_screen('MB'))  # "Bad command or file name", and a key
        self.type(' ')
        self.assert_screen_is(native_screen('MB '))
        self.assertIn('To begin, hit a key', self.screen_text())

    def test_the_end_keeps_the_screen_and_offers_a_new_start(self):
        self.type(QUIT)
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertIn(TERMINATED, self.screen_text())
        self.assertEqual(self.screen_text(), native_screen(QUIT))
        again = self.page.driver.find_element('id', 'vexlor-again')
        self.assertTrue(again.is_displayed())
        again.click()
        self.wait_for_text('To begin, hit a key')
        self.assertFalse(again.is_displayed())


class VexlorFilesTest(VexlorPageTest):
    def test_a_diskfile_made_in_the_page_survives_a_reload(self):
        self.type(ENTRY_ROAD)
        self.page.wait_for('document.querySelector(\'#vexlor-files li[data-name="TESTA"]\')')
        made = self.download('TESTA')
        self.assertEqual(made, b'THEQVICKBROVNFOIVMPSOVERTHELAYDOG')
        self.start()  # a reload
        self.assertEqual(self.files(), ['TESTA'])
        self.assertEqual(self.download('TESTA'), made)
        self.type(' ' + D_ROAD + SERIES)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'TESTA'), 'wb') as file:
                file.write(made)
            self.assert_screen_is(native_screen(' ' + D_ROAD + SERIES, folder))

    def test_myfile_and_a_converted_file_survive_a_reload_as_natively_made(self):
        letters = ('ABCDEFGHIKLMNOPQRSTVY' * 13)[:253]  # above 252: MYFILE, without asking
        myfile_keys = ' \r' + letters + '\r'
        converter_keys = 'MAPLAY.TXT\r HAMLET\r'
        play = b'"To be, or not to be, that is the question\r\n'
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'PLAY.TXT'), 'wb') as file:
                file.write(play)
            native_screen(converter_keys, folder)
            native_screen(myfile_keys, folder)
            with open(os.path.join(folder, 'HAMLET'), 'rb') as file:
                hamlet = file.read()
            with open(os.path.join(folder, 'MYFILE'), 'rb') as file:
                myfile = file.read()
            self.upload(os.path.join(folder, 'PLAY.TXT'))
        self.type(converter_keys)
        self.wait_for_text('Contents of new diskfile HAMLET')
        self.start()
        self.type(myfile_keys)
        self.page.wait_for('document.querySelector(\'#vexlor-files li[data-name="MYFILE"]\')')
        self.start()
        self.assertEqual(self.files(), ['HAMLET', 'MYFILE', 'PLAY.TXT'])
        self.assertEqual(self.download('HAMLET'), hamlet)
        self.assertEqual(self.download('MYFILE'), myfile)

    def test_upload_and_download_give_back_the_same_bytes(self):
        every_byte = scratch_path(self, 'BYTES')
        with open(every_byte, 'wb') as file:
            file.write(bytes(range(256)) * 3)
        self.upload(every_byte)
        self.assertEqual(self.download('BYTES'), bytes(range(256)) * 3)
        self.start()
        self.assertEqual(self.download('BYTES'), bytes(range(256)) * 3)

    def test_an_uploaded_diskfile_reads_as_natively_and_a_deleted_one_is_gone(self):
        with tempfile.TemporaryDirectory() as folder:
            cipher = os.path.join(folder, 'CIPHER')
            with open(cipher, 'wb') as file:
                file.write(b'"Tvvo ftir-ftvv\r\nan onvi"\r\n')
            self.upload(cipher)
            keys = ' D\rCIPHER\r\r\r' + SERIES
            self.type(keys)
            self.assert_screen_is(native_screen(keys, folder))
        self.page.script(
            'document.querySelector(\'#vexlor-files li[data-name="CIPHER"] button:last-child\').click()')
        self.page.wait_for('!document.querySelector(\'#vexlor-files li[data-name="CIPHER"]\')')
        self.start()
        self.assertEqual(self.files(), [])

    def test_a_store_that_refuses_a_write_is_a_full_disk_and_loses_nothing(self):
        # Every put fails as a full store's does.
        self.assert_refused_writes_are_full_disks(
            'IDBObjectStore.prototype.put = function () {'
            '  throw new DOMException("The storage is full.", "QuotaExceededError"); };')

    def test_a_store_that_aborts_at_the_commit_is_a_full_disk_and_loses_nothing(self):
        # The puts are taken, but the transaction fails as it commits.
        self.assert_refused_writes_are_full_disks(
            'const put = IDBObjectStore.prototype.put;'
            'IDBObjectStore.prototype.put = function (...what) {'
            '  const request = put.apply(this, what); this.transaction.abort(); return request; };')

    def test_a_store_that_cannot_be_read_back_either_leaves_the_folder_as_it_was(self):
        # Writes refused, and the reads that would bring the stored folder back fail too: the
        # session's folder is put back from what the page knew was stored.
        self.assert_refused_writes_are_full_disks(
            'IDBObjectStore.prototype.put = function () {'
            '  throw new DOMException("The storage is full.", "QuotaExceededError"); };'
            'IDBIndex.prototype.openKeyCursor = IDBObjectStore.prototype.get = function () {'
            '  throw new DOMException("The storage is gone.", "InvalidStateError"); };')

    def assert_refused_writes_are_full_disks(self, refusing_store):
        self.type(ENTRY_ROAD + AGAIN)
        self.page.wait_for('document.querySelector(\'#vexlor-files li[data-name="TESTA"]\')')
        before = self.download('TESTA')
        self.page.script(refusing_store)
        # Five letters for the same name again, then a new name.
        self.type('\rABCDE\rM\rTESTA\r ')
        self.wait_for_text('Diskfile TESTA not written: Disk full')
        self.assertEqual(self.files(), ['TESTA'])
        self.assertEqual(self.download('TESTA'), before)
        self.type('NEWONE\r')
        self.wait_for_text('Diskfile NEWONE not written: Disk full')
        self.assertEqual(self.files(), ['TESTA'])
        self.start()
        self.assertEqual(self.files(), ['TESTA'])
        self.assertEqual(self.download('TESTA'), before)

class VexlorTabsTest(VexlorPageTest):
    """Several tabs of the page on one storage."""

    def tearDown(self):
        driver = self.page.driver
        for handle in driver.window_handles[1:]:
            driver.switch_to.window(handle)
            driver.close()
        driver.switch_to.window(driver.window_handles[0])

    def make_diskfile(self, name, letters):
        self.type(f' \r{letters}\rM\r{name}\r ')
        self.page.wait_for(f'document.querySelector(\'#vexlor-files li[data-name="{name}"]\')')

    def new_tab(self):
        self.page.driver.switch_to.new_window('tab')
        self.start()
        return self.page.driver.current_window_handle

    def test_two_tabs_keep_each_others_files_and_learn_of_them(self):
        driver = self.page.driver
        first = driver.current_window_handle
        second = self.new_tab()
        self.make_diskfile('TABTWO', 'SECONDTAB')
        driver.switch_to.window(first)
        self.make_diskfile('TABONE', 'FIRSTTAB')
        # Each learns of the other's file, and a third tab (as a reload) finds both.
        self.page.wait_for('document.querySelector(\'#vexlor-files li[data-name="TABTWO"]\')')
        driver.switch_to.window(second)
        self.page.wait_for('document.querySelector(\'#vexlor-files li[data-name="TABONE"]\')')
        self.assertEqual(self.download('TABONE'), b'FIRSTTAB')
        self.new_tab()
        self.assertEqual(self.files(), ['TABONE', 'TABTWO'])
        self.assertEqual(self.download('TABTWO'), b'SECONDTAB')
        # A file deleted in one tab goes from the others, and from the storage.
        self.page.script(
            'document.querySelector(\'#vexlor-files li[data-name="TABONE"] button:last-child\').click()')
        self.page.wait_for('!document.querySelector(\'#vexlor-files li[data-name="TABONE"]\')')
        driver.switch_to.window(first)
        self.page.wait_for('!document.querySelector(\'#vexlor-files li[data-name="TABONE"]\')')
        self.start()
        self.assertEqual(self.files(), ['TABTWO'])


if __name__ == '__main__':
    unittest.main()
