// The playground page in headless Chromium, used as a person would: programs typed into the
// editor, Build, Play, the joypad on the computer's keys, the serial text, the download, a wrong
// bracket shown. How the tabs are kept is in tabs.test.mjs, the page while a program plays in
// playing.test.mjs.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {WAIT, siteInBrowser, typeProgram} from './browser.js';
import {BUILD_DIR, ROOT, SITE, example, programNameInRom, runNative, scratchFolder, siteModule} from './runs.js';

const {KEY_BUTTONS} = await siteModule('joypad.js');
// The computer's key for each button, as the page maps them.
const BUTTON_KEYS = Object.fromEntries(Object.entries(KEY_BUTTONS).map(([key, button]) => [button.toUpperCase(), key]));

// Types `text` on the runtime's keyboard with the presses zorvPlay's planner makes (zorv_key_plan
// prints them a frame a line), each button a tap: the page hands the runtime every tap in turn.
async function typeOnKeyboard(page, text) {
    const plan = spawnSync(path.join(BUILD_DIR, 'bin/zorv_key_plan'), [text], {encoding: 'latin1'});
    if (plan.error) throw plan.error;
    assert.equal(plan.status, 0, plan.stderr);
    for (const frame of plan.stdout.split('\n').filter((line) => line !== '')) {
        for (const button of frame.split('+')) await page.keyboard.press(BUTTON_KEYS[button]);
    }
}

// The ground of the runtime's colour palettes, as its source writes it.
const PALETTE_GROUND = fs.readFileSync(path.join(ROOT, 'runtime/colour.s'), 'latin1')
    .match(/^Palettes:\n(?:\t;.*\n)*\tCOLOUR (\d+), (\d+), (\d+)$/m).slice(1).map(Number);

const site = siteInBrowser(SITE);

function nativeRun(programs) {
    const files = Object.fromEntries(programs.map(({name, text}) => [name, text]));
    return runNative(files, ['zorv.gb', ...programs.map((p) => p.name)]);
}

async function serialText(page, expected) {
    await page.waitForFunction((text) => document.getElementById('serial').textContent === text, expected, WAIT);
}

describe('the playground page', () => {
    test('builds hello, shows the transcript, plays it and shows its serial text', async () => {
        const {page, problems} = await site.open();
        const hello = example('hello.bf').toString();
        assert.equal(await page.inputValue('#source'), hello, 'hello.bf is the first program');
        await page.click('#build');
        await page.waitForSelector('#download:not([hidden])', WAIT);
        const native = nativeRun([{name: 'hello.bf', text: hello}]);
        assert.equal(await page.textContent('#transcript'), native.stdout.toString());
        await page.click('#play');
        await serialText(page, 'Hello, World!\n');
        // The emulator is a Game Boy Color: the ground shows in the first colour of the runtime's
        // palettes (wasmboy widens each 5-bit component by 3 bits).
        const ground = await page.evaluate(() => Array.from(
            document.getElementById('screen').getContext('2d').getImageData(159, 143, 1, 1).data).slice(0, 3));
        assert.deepEqual(ground, PALETTE_GROUND.map((component) => component << 3));
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('the downloaded ROM is the native one', async () => {
        const {page} = await site.open();
        const programs = [{name: 'a name longer than the menu shows.bf', text: '++++++++[>++++++++<-]>+.'}];
        await typeProgram(page, programs[0].name, programs[0].text);
        const tab = await page.textContent('#tabs');
        assert.equal(tab, 'a name longer than ', 'the tab shows the menu name');
        await page.click('#build');
        const [download] = await Promise.all([page.waitForEvent('download', WAIT), page.click('#download')]);
        assert.equal(download.suggestedFilename(), 'a name longer than the menu shows.gb', 'named after the first program');
        const rom = fs.readFileSync(await download.path());
        assert.ok(rom.equals(nativeRun(programs).files['zorv.gb']), 'the same bytes as the native zorvBuild writes');
        assert.equal(programNameInRom(rom, 1), tab, "the tab's name is the one in the ROM's database");
        await page.close();
    });

    test('a compile error shows the message the native tool prints', async () => {
        const {page} = await site.open();
        await typeProgram(page, 'broken.bf', '+[[-]');
        await page.click('#build');
        await page.waitForSelector('#transcript.failed', WAIT);
        const native = nativeRun([{name: 'broken.bf', text: '+[[-]'}]);
        assert.match(native.stdout.toString(), /You need 1 more \] to break even/);
        assert.equal(await page.textContent('#transcript'), native.stdout.toString());
        assert.equal(await page.isHidden('#download'), true, 'nothing to download');
        await page.close();
    });

    test('a program reads a line typed on the joypad keys', async () => {
        const {page} = await site.open();
        // Echoes every byte it reads; the cell is cleared before each read, so the end of input stops it.
        await typeProgram(page, 'echo-line.bf', ',[.[-],]');
        await page.click('#play');
        await page.waitForSelector('#state[data-state="STATE_WAITING_FOR_INPUT"]', WAIT);
        // Away from the screen: with it focused the keys type (playing.test.mjs).
        await page.evaluate(() => document.activeElement.blur());
        await typeOnKeyboard(page, 'HI\n');
        await serialText(page, 'HI\n');
        await page.keyboard.press('Shift');
        await page.waitForSelector('#state[data-state="STATE_ENDED"]', WAIT);
        assert.equal(await page.textContent('#serial'), 'HI\n');
        await page.close();
    });

    test('with two programs the menu comes first, and A runs the one under the cursor', async () => {
        const {page} = await site.open();
        await page.selectOption('#examples', 'numbers.bf');
        await page.waitForFunction(() => document.getElementById('tabs').textContent === 'hello.bfnumbers.bf', null, WAIT);
        await page.click('#play');
        await page.waitForSelector('#state[data-state="STATE_MENU"]', WAIT);
        await page.click('#pad [data-button="down"]');
        await page.click('#pad [data-button="a"]');
        const numbers = Array.from({length: 100}, (_, n) => String(n).padStart(2, '0') + '\n').join('');
        await page.selectOption('#speed', '16');
        await serialText(page, numbers);
        await page.close();
    });

    test('a wrong bracket is selected in the editor, and the build says where it is', async () => {
        const cases = [
            {text: 'é😀 text\n  [+\n]]', selected: 15, status: '"two.bf", line 3, column 2: this ] closes no [.'},
            {text: '+\r\n+\r\n [[-]', selected: 5, status: '"two.bf", line 3, column 2: this [ is never closed.'},
            // Far down a long program, with as much after it: scrolled to.
            {text: '+\n'.repeat(300) + ']' + '\n-'.repeat(300), selected: 600, status: '"two.bf", line 301, column 1: this ] closes no [.'},
        ];
        const {page} = await site.open();
        for (const c of cases) {
            const file = path.join(scratchFolder({'two.bf': c.text}, false), 'two.bf');
            await page.setInputFiles('#load', file);
            await page.waitForFunction(() => document.getElementById('tabs').textContent.endsWith('two.bf'), null, WAIT);
            await page.click('#tabs li:first-child button');
            await page.click('#build');
            await page.waitForSelector('#transcript.failed', WAIT);
            const native = nativeRun([{name: 'hello.bf', text: example('hello.bf').toString()}, {name: 'two.bf', text: c.text}]);
            assert.equal(await page.textContent('#transcript'), native.stdout.toString(), "the compiler's own words");
            assert.equal(await page.textContent('#build-status'), `The build failed (status 1): ${c.status}`);
            const shown = await page.$eval('#source', (source) => {
                // Where the selection's line lies, from the height of a line of the text (no line wraps).
                const lines = source.value.split('\n');
                const lineHeight = source.scrollHeight / lines.length;
                const top = (source.value.slice(0, source.selectionStart).split('\n').length - 1) * lineHeight;
                return {focused: document.activeElement === source, start: source.selectionStart, end: source.selectionEnd,
                        selected: source.value.slice(source.selectionStart, source.selectionEnd),
                        inView: top >= source.scrollTop && top + lineHeight <= source.scrollTop + source.clientHeight};
            });
            assert.equal(await page.inputValue('#name'), 'two.bf', 'the program is shown');
            assert.deepEqual(shown, {focused: true, start: c.selected, end: c.selected + 1, inView: true,
                                     selected: c.status.includes('this ]') ? ']' : '['});
            await page.click('#remove');
            await page.waitForSelector('#transcript.failed', WAIT);
        }
        await page.close();
    });

    test('the focus ring stays off the screen', async () => {
        const {page} = await site.open();
        await page.click('#play');
        await page.waitForSelector('#state[data-state="STATE_ENDED"]', WAIT);
        const box = await page.locator('#screen').boundingBox();
        // The screen and one pixel around it, with the focus and without.
        const around = {x: box.x - 1, y: box.y - 1, width: box.width + 2, height: box.height + 2};
        await page.focus('#screen');
        const focused = await page.screenshot({clip: around});
        await page.evaluate(() => document.activeElement.blur());
        const blurred = await page.screenshot({clip: around});
        assert.ok(focused.equals(blurred));
        await page.close();
    });

    test('on a phone the buttons keep apart, take quick taps, and the keys hint waits for a keyboard', async () => {
        const {page} = await site.open(site.origin, {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
        const buttons = await page.$$eval('#pad button', (all) => all.map((button) => {
            const {left, top, right, bottom} = button.getBoundingClientRect();
            return {name: button.dataset.button, left, top, right, bottom, touchAction: getComputedStyle(button).touchAction};
        }));
        assert.equal(buttons.length, 8);
        for (const button of buttons) {
            assert.equal(button.touchAction, 'manipulation', button.name);
            assert.ok(button.left >= 0 && button.right <= 390, `${button.name} lies on the screen`);
        }
        // Two buttons keep at least 2 pixels between them, across or down.
        for (const [i, a] of buttons.entries()) {
            for (const b of buttons.slice(i + 1)) {
                const apart = a.right + 2 <= b.left || b.right + 2 <= a.left || a.bottom + 2 <= b.top || b.bottom + 2 <= a.top;
                assert.ok(apart, `${a.name} and ${b.name} touch`);
            }
        }
        assert.equal(await page.isVisible('.keys'), false, 'no keys hint on a touch screen');
        await page.keyboard.press('Shift');
        assert.equal(await page.isVisible('.keys'), true, 'a keyboard brings it');
        await page.close();
        const desktop = await site.open();
        assert.equal(await desktop.page.isVisible('.keys'), true);
        await desktop.page.close();
    });

    test('a long line of serial output stays on one row', async () => {
        const {page} = await site.open();
        // 100 "x" and a newline.
        await typeProgram(page, 'wide.bf', '++++++++++[>++++++++++++<-]>>++++++++++[<..........>-]++++++++++.');
        await page.click('#play');
        await serialText(page, 'x'.repeat(100) + '\n');
        const {rows, scrolls} = await page.$eval('#serial', (serial) => {
            const range = document.createRange();
            range.selectNodeContents(serial);
            const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
            return {rows: tops.size, scrolls: serial.scrollWidth > serial.clientWidth};
        });
        assert.equal(rows, 1);
        assert.ok(scrolls, 'the box scrolls sideways');
        await page.close();
    });
});

