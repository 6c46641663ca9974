"""The web page in headless Chromium, served by `python3 -m http.server` as any plain host
serves it, and the native programs the page is compared with."""
import base64
import os
import re
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

PAGE_DIR = os.environ.get('WEB_PAGE_DIR', '')
BIN_DIR = os.environ.get('BIN_DIR', '')
SOURCE_DIR = os.environ.get('SOURCE_DIR', '')
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'

# Waits are for the page's own events; their limits only catch a page that never gets there, so
# they are generous for a busy machine.
PATIENCE_S = 60


class PageServer:
    """`python3 -m http.server` on 127.0.0.1, on a port of its own choosing."""

    def __init__(self):
        self.process = subprocess.Popen(
            [sys.executable, '-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory',
             PAGE_DIR, '0'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r'port (\d+)', line)
        if not match:
            self.process.kill()
            raise RuntimeError(f'http.server did not start: {line!r}')
        self.origin = f'http://127.0.0.1:{match.group(1)}'

    def close(self):
        self.process.kill()
        self.process.wait()


class Page:
    """One headless Chromium with the page."""

    def __init__(self, server):
        self.server = server
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ('--headless=new', '--no-sandbox', '--disable-gpu',
                         '--window-size=1024,900', '--disable-background-timer-throttling',
                         '--disable-renderer-backgrounding'):
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(PATIENCE_S)

    def close(self):
        self.driver.quit()

    def open(self, **settings):
        query = '&'.join(f'{key}={value}' for key, value in settings.items())
        self.driver.get(f'{self.server.origin}/?{query}')
        self.wait_for('document.body.dataset.ready === "1"')

    def script(self, source, *arguments):
        return self.driver.execute_script(source, *arguments)

    def wait_for(self, condition):
        """Waits until the JavaScript expression `condition` is true, on the page's own clock."""
        return self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'const look = () => { const value = (' + condition + ');'
            '  if (value) done(value); else setTimeout(look, 10); };'
            'look();')

    def state(self):
        return self.script('return document.body.dataset.state || ""')

    def exit_code(self):
        code = self.script('return document.body.dataset.exitCode')
        return None if code is None else int(code)

    def wait_for_end(self):
        self.wait_for('["ended", "refused", "stopped"].includes(document.body.dataset.state)')
        return self.state()

    def canvas(self):
        """The canvas's backing store: (width, height, RGB bytes)."""
        width, height, rgba = self.script(
            'const c = document.getElementById("screen");'
            'const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
            'let s = ""; for (let i = 0; i < d.length; i += 32768)'
            '  s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));'
            'return [c.width, c.height, btoa(s)];')
        data = base64.b64decode(rgba)
        rgb = bytearray()
        for i in range(0, len(data), 4):
            rgb += data[i:i + 3]
        return width, height, bytes(rgb)

    def open_file(self, path):
        self.driver.find_element('id', 'file').send_keys(path)

    def console_problems(self):
        return [entry for entry in self.driver.get_log('browser')
                if entry['level'] in ('SEVERE', 'WARNING')]


class PageTest(unittest.TestCase):
    """A server and a browser for the whole class; a page opened per test."""

    @classmethod
    def setUpClass(cls):
        if not PAGE_DIR or not os.path.exists(os.path.join(PAGE_DIR, 'plates.wasm')):
            raise RuntimeError(f'no built page in WEB_PAGE_DIR ({PAGE_DIR!r}): run scripts/web.sh build')
        cls.server = PageServer()
        cls.page = Page(cls.server)
        cls.scratch = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.server.close()
        cls.scratch.cleanup()


def scratch_path(test, name):
    return os.path.join(test.scratch.name, name)


def png_pixels(path):
    """(width, height, RGB bytes) of a PNG file, through ImageMagick."""
    size = subprocess.run(['identify', '-format', '%w %h', path], check=True,
                          capture_output=True, text=True).stdout.split()
    rgb = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), rgb


def native_snapshot(program, machine, snapshot, arguments=()):
    """Runs `program` (a path in BIN_DIR, or plate with a file) natively with PLATE_SNAPSHOT."""
    environment = dict(os.environ, PLATE_MACHINE=machine, PLATE_DISPLAY='none',
                       PLATE_CLOCK='fast', PLATE_SNAPSHOT=snapshot)
    subprocess.run(list(program) + list(arguments), env=environment, stdin=subprocess.DEVNULL,
                   capture_output=True, check=False, timeout=PATIENCE_S)
    return png_pixels(snapshot)


def mkplate(options, picture, output):
    subprocess.run([os.path.join(BIN_DIR, 'mkplate')] + options + [picture, output], check=True,
                   capture_output=True)
    return output

