"""The page's readout panel driven as its user drives it, for its tests and its measurement, and
their inputs: letters of the cipher alphabet and words from a seeded generator, so every run
searches the same."""
import random

ALPHABET = 'ABCDEFGHIKLMNOPQRSTVY'


def random_letters(seed, count):
    chooser = random.Random(seed)
    return ''.join(chooser.choice(ALPHABET) for _ in range(count))


def random_words(seed, count):
    """`count` words of 5 to 8 letters, as readout's --find takes them."""
    chooser = random.Random(seed)
    return ','.join(''.join(chooser.choice(ALPHABET) for _ in range(5 + k % 4))
                    for k in range(count))


ENDED = '["done", "failed", "stopped"].includes(document.getElementById("readout").dataset.readout)'


class ReadoutPanel:
    def __init__(self, page):
        self.page = page

    def give(self, path=None, pasted=None, words='', skips=''):
        """The panel's fields: a file uploaded or a text pasted, the words and the skips."""
        if path:
            self.page.driver.find_element('id', 'readout-file').send_keys(path)
            self.page.wait_for('document.getElementById("readout-status").textContent'
                               '.includes("bytes to search")')
        else:
            self.page.script('const t = document.getElementById("readout-text");'
                             't.value = arguments[0]; t.dispatchEvent(new Event("input"));',
                             pasted)
        self.page.script('document.getElementById("readout-words").value = arguments[0];'
                         'document.getElementById("readout-skips").value = arguments[1];',
                         words, skips)

    def click(self, button):
        self.page.driver.find_element('id', f'readout-{button}').click()

    def search(self):
        """Searches to the end; the panel's state then."""
        self.click('search')
        self.page.wait_for(ENDED)
        return self.state()

    def state(self):
        return self.page.script('return document.getElementById("readout").dataset.readout')

    def status(self):
        return self.page.script('return document.getElementById("readout-status").textContent')

    def downloaded_json(self):
        """What the panel's download link gives: readout's JSON output."""
        return self.page.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'fetch(document.getElementById("readout-json").href).then((r) => r.text()).then(done);')
