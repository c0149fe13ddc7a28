// The page while a program plays, in headless Chromium: typing from the computer's keyboard, the
// keys that would scroll the page, the serial box's bounded tail and how it follows new output,
// and the fastest speed.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {WAIT, siteInBrowser, typeProgram} from './browser.js';
import {SITE, siteModule} from './runs.js';

const {SERIAL_TAIL} = await siteModule('serial.js');

const site = siteInBrowser(SITE);

// A fresh page (its own storage) with `source` as its one program, played; `speed` as the page
// offers it.
async function playing(source, {speed = '1', viewport} = {}) {
    const {page, problems} = await site.open(site.origin, viewport ? {viewport} : {});
    await typeProgram(page, 'program.bf', source);
    await page.selectOption('#speed', speed);
    await page.click('#play');
    return {page, problems};
}

const frames = async (page) => Number(await page.getAttribute('#clock', 'data-frames'));
// Waits until the player has run `count` more frames.
async function framesPass(page, count) {
    const now = await frames(page);
    await page.waitForFunction((then) => Number(document.getElementById('clock').dataset.frames) >= then, now + count, WAIT);
}
const serial = (page) => page.textContent('#serial');

describe('the page while a program plays', () => {
    test('what is typed on the computer keyboard reaches the program exactly', async () => {
        // Echoes every byte it reads; the cell is cleared before each read, so the end of input stops it.
        const {page, problems} = await playing(',[.[-],]');
        await page.waitForSelector('#state[data-state="STATE_WAITING_FOR_INPUT"]', WAIT);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Play focuses the screen');
        // All at once, faster than the pad presses them: they queue in order. Z, X and Shift, the
        // joypad's A, B and SELECT, type here; Enter ends the line, Ctrl+D the input. The second
        // line's first Backspace meets an empty line, which the keyboard refuses: the queue goes on.
        // Shift goes down some frames before the letter, as a person presses it.
        await page.keyboard.down('Shift');
        await framesPass(page, 10);
        await page.keyboard.press('KeyA');
        await page.keyboard.up('Shift');
        await page.keyboard.type('b zx~!');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('?');
        await page.keyboard.press('Enter');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('[1]');
        await page.keyboard.press('Control+d');
        await page.waitForSelector('#state[data-state="STATE_ENDED"]', WAIT);
        assert.equal(await serial(page), 'Ab zx~?\n[1]');
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('with the screen focused, Space, arrows and Page Down leave the page where it is', async () => {
        // A short window, so that the page scrolls.
        const {page} = await playing(',', {viewport: {width: 1000, height: 400}});
        await page.waitForSelector('#state[data-state="STATE_WAITING_FOR_INPUT"]', WAIT);
        // Whether each key's default action, the scrolling, was cancelled, as the page's own
        // listener (added before this one) left it.
        await page.evaluate(() => {
            window.cancelled = [];
            window.addEventListener('keydown', (event) => window.cancelled.push([event.key, event.defaultPrevented]));
        });
        const keys = ['Space', 'ArrowDown', 'PageDown', 'End'];
        for (const key of keys) await page.keyboard.press(key);
        assert.deepEqual(await page.evaluate(() => window.cancelled), keys.map((key) => [key === 'Space' ? ' ' : key, true]));
        // The same key elsewhere scrolls, as ever.
        const scrolled = await page.evaluate(() => window.scrollY);
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('PageDown');
        await page.waitForFunction((from) => window.scrollY !== from, scrolled, WAIT);
        await page.close();
    });

    test('endless output: the box keeps its last part, says what it dropped, and follows', async () => {
        // The bytes 0, 1, 2, ... 255, 0, ... for ever: byte n of the output is n % 256.
        const {page} = await playing('+[>.+<]', {speed: 'Infinity'});
        await page.waitForSelector('#serial-dropped:not([hidden])', WAIT);
        const kept = await serial(page);
        const dropped = Number((await page.textContent('#serial-dropped')).match(/the ([\d,]+) bytes/)[1].replaceAll(',', ''));
        assert.ok(kept.length <= SERIAL_TAIL * 1.125, `the box holds ${kept.length} characters`);
        // What is kept is the output from byte `dropped` on, every byte of it.
        assert.equal(kept.charCodeAt(0), dropped % 256);
        for (let i = 1; i < kept.length; i += 1) {
            if (kept.charCodeAt(i) !== (kept.charCodeAt(i - 1) + 1) % 256) assert.fail(`a byte is missing before ${i}`);
        }
        const atEnd = () => page.$eval('#serial', (box) => box.scrollHeight - box.scrollTop - box.clientHeight <= 4);
        const moreOutput = () => framesPass(page, 60);
        assert.ok(await atEnd(), 'the box follows the output');
        // Scrolled up, it stays where the reader put it; back at the end, it follows again.
        await page.hover('#serial');
        await page.mouse.wheel(0, -1e6);
        await page.waitForFunction(() => document.getElementById('serial').scrollTop === 0, null, WAIT);
        await moreOutput();
        assert.equal(await atEnd(), false, 'scrolled up, the box stays');
        // As the scroll bar's thumb dragged to the bottom: output goes on arriving meanwhile.
        await page.$eval('#serial', (box) => (box.scrollTop = box.scrollHeight));
        await moreOutput();
        assert.ok(await atEnd(), 'back at the end, the box follows again');
        await page.close();
    });

    test('the fastest speed runs the emulator as fast as it goes, paced by nothing', async () => {
        // A compute of some minutes of Game Boy time. The innermost loop clears a cell each round,
        // so that the runtime runs it round by round: a loop of moves and adds alone is done in one
        // pass, and the program would end within the first second, its end screen measured.
        const {page} = await playing('-[>-[>-[>+>[-]<<-]<-]<-]', {speed: 'Infinity'});
        await page.waitForSelector('#state[data-state="STATE_RUNNING"]', WAIT);
        // The frames a second the player runs at the fastest speed, over a second of wall time,
        // against those the emulator runs alone on the same ROM in the same page.
        const playerRate = async () => {
            const [frames0, time0] = [await frames(page), await page.evaluate(() => performance.now())];
            await page.waitForTimeout(1000);
            return (await frames(page) - frames0) / (await page.evaluate(() => performance.now()) - time0);
        };
        const aloneRate = () => page.evaluate(async () => {
            const {runFrame, startMachine} = await import('./js/machine.js');
            const getCore = (await import('./vendor/wasmboy/getWasmBoyWasmCore.esm.js')).default;
            const rom = new Uint8Array(await (await fetch(document.getElementById('download').href)).arrayBuffer());
            const machine = await startMachine(getCore, rom);
            const start = performance.now();
            let count = 0;
            for (; performance.now() - start < 1000; count += 1) runFrame(machine);
            return count / (performance.now() - start);
        });
        // Each the best of two, taken in turn, against a machine busy with other work meanwhile.
        const rates = [];
        for (let i = 0; i < 2; i += 1) rates.push([await playerRate(), await aloneRate()]);
        const player = Math.max(...rates.map(([rate]) => rate));
        const alone = Math.max(...rates.map(([, rate]) => rate));
        assert.ok(player > 0.6 * alone, `the player runs ${player * 1000} frames a second, the emulator alone ${alone * 1000}`);
        await page.close();
    });
});
