// The page's tabs in headless Chromium: programs loaded from disk and carried by links, a link's
// beside the user's own, damaged links and links in quick succession, every tab kept over a
// reload (more than a ROM holds too), and the note when the browser keeps nothing.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, test} from 'node:test';

import {WAIT, pageReady, siteInBrowser, typeProgram} from './browser.js';
import {SITE, scratchFolder, siteModule} from './runs.js';

const {programsToFragment} = await siteModule('share.js');

const site = siteInBrowser(SITE);

describe("the page's tabs", () => {
    test('a link carries the programs, and .bf files load from disk', async () => {
        const {page} = await site.open();
        const file = path.join(scratchFolder({'loaded.bf': '+++[>+++<-]>.\n'}, false), 'loaded.bf');
        await page.setInputFiles('#load', file);
        await page.waitForFunction(() => document.getElementById('tabs').textContent === 'hello.bfloaded.bf', null, WAIT);
        assert.equal(await page.inputValue('#name'), 'loaded.bf', 'the loaded program is selected');
        await page.click('#share');
        await page.waitForSelector('#share-link:not([hidden])', WAIT);
        const link = await page.getAttribute('#share-link', 'href');
        assert.match(link, /#programs=/);
        // The page's own address now carries the link: a reload shows its tabs once, not twice.
        await page.reload();
        await pageReady(page);
        assert.equal(await page.textContent('#tabs'), 'hello.bfloaded.bf');
        const shared = await site.open(link);
        assert.equal(await shared.page.textContent('#tabs'), 'hello.bfloaded.bf');
        await shared.page.click('#tabs li:nth-child(2) button');
        assert.equal(await shared.page.inputValue('#source'), '+++[>+++<-]>.\n');
        await shared.page.close();
        await page.close();
    });

    test('edits come back on reload, and a link sits beside them without losing them', async () => {
        const context = await site.browser.newContext();
        const page = await context.newPage();
        await page.goto(site.origin);
        await pageReady(page);
        await typeProgram(page, 'kept.bf', '+++.');
        await page.click('#new');
        await page.fill('#source', '-.');
        await page.reload();
        await pageReady(page);
        assert.equal(await page.textContent('#tabs'), 'kept.bfprogram.bf');
        assert.equal(await page.inputValue('#source'), '+++.');
        assert.equal(await page.isVisible('#link-note'), false);
        const link = site.origin + (await programsToFragment([{name: 'linked.bf', text: ','}, {name: 'kept.bf', text: 'theirs'}]));
        await page.goto(link);
        await pageReady(page);
        // The drafts stay, the link's programs follow them (a taken name made unique), and the
        // page says which came from the link.
        assert.equal(await page.textContent('#tabs'), 'kept.bfprogram.bflinked.bfkept-2.bf');
        assert.equal(await page.inputValue('#name'), 'linked.bf', "the link's first program is shown");
        assert.equal(await page.textContent('#link-note'),
                     'The tabs from "linked.bf" on came from a link; those before it are your own, as you left them.');
        assert.deepEqual(await page.$$eval('#tabs .tab', (tabs) => tabs.map((tab) => tab.classList.contains('from-link'))),
                         [false, false, true, true]);
        // A reload of the link, unchanged, shows the same.
        await page.reload();
        await pageReady(page);
        assert.equal(await page.textContent('#tabs'), 'kept.bfprogram.bflinked.bfkept-2.bf');
        // Edited, all the tabs are kept, and the address no longer claims to carry them.
        await page.fill('#source', ',.');
        assert.equal(await page.evaluate(() => location.hash), '');
        assert.equal(await page.isVisible('#link-note'), false);
        await page.reload();
        await pageReady(page);
        assert.equal(await page.textContent('#tabs'), 'kept.bfprogram.bflinked.bfkept-2.bf');
        const texts = [];
        for (let tab = 1; tab <= 4; tab += 1) {
            await page.click(`#tabs li:nth-child(${tab}) button`);
            texts.push(await page.inputValue('#source'));
        }
        assert.deepEqual(texts, ['+++.', '-.', ',.', 'theirs']);
        // In a browser with no drafts, a link's programs alone are shown.
        const fresh = await site.open(link);
        assert.equal(await fresh.page.textContent('#tabs'), 'linked.bfkept.bf');
        assert.equal(await fresh.page.textContent('#link-note'), 'These programs came from a link.');
        await fresh.page.close();
        await context.close();
    });

    test('a damaged or oversized link says so and keeps the tabs; a new fragment loads', async () => {
        const {page} = await site.open(site.origin + '#programs=not*base64');
        assert.equal(await page.textContent('#share-status'), 'This link is damaged: its programs were not loaded.');
        assert.equal(await page.textContent('#tabs'), 'hello.bf');
        await page.fill('#source', 'mine');
        const tooMany = await programsToFragment(Array.from({length: 585}, () => ({name: 'a.bf', text: ''})));
        for (const [fragment, message] of [['#programs=' + 'A'.repeat(40), /damaged/], [tooMany, /more programs than a ROM/]]) {
            await page.evaluate((hash) => (location.hash = hash), fragment);
            await page.waitForFunction((text) => document.getElementById('share-status').textContent !== text, '', WAIT);
            assert.match(await page.textContent('#share-status'), message);
            assert.equal(await page.inputValue('#source'), 'mine', 'the tabs stay');
            await page.evaluate(() => (document.getElementById('share-status').textContent = ''));
        }
        await page.evaluate((hash) => (location.hash = hash), await programsToFragment([{name: 'x.bf', text: '+'}, {name: 'y.bf', text: '-'}]));
        await page.waitForFunction(() => document.getElementById('tabs').textContent === 'hello.bfx.bfy.bf', null, WAIT);
        await page.close();
    });

    test('of two links in quick succession the last wins, though the first takes longer to unpack', async () => {
        const {page} = await site.open();
        const large = await programsToFragment([{name: 'large.bf', text: '+'.repeat(4000000)}]);
        const small = await programsToFragment([{name: 'small.bf', text: '-'}]);
        // The second once the page has begun on the first.
        await page.evaluate(async ([first, second]) => {
            location.hash = first;
            await new Promise((resolve) => setTimeout(resolve, 0));
            location.hash = second;
        }, [large, small]);
        await page.waitForFunction(() => document.getElementById('tabs').textContent === 'small.bf', null, WAIT);
        // The page unpacks the large link again, which ends after the page's own unpacking of it.
        await page.evaluate(async (fragment) => (await import('./js/share.js')).programsFromFragment(fragment), large);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
        assert.equal(await page.textContent('#tabs'), 'small.bf');
        assert.equal(await page.inputValue('#source'), '-');
        await page.close();
    });

    test('every tab comes back, past what a ROM holds too, and the ones it has no room for are named', async () => {
        // 600 programs as an older page stored them; of names of 7 characters a ROM's database of
        // 4096 bytes has room for 314: a 2-byte header, and 5 + 7 + 1 bytes each.
        const stored = Array.from({length: 600}, (_, i) => ({name: `p${String(i + 1).padStart(3, '0')}.bf`, text: `${i}`}));
        const context = await site.browser.newContext();
        const page = await context.newPage();
        await page.goto(site.origin);
        await pageReady(page);
        await page.evaluate((programs) => localStorage.setItem('zorv.programs', JSON.stringify(programs)), stored);
        await page.reload();
        await pageReady(page);
        const tabs = () => page.$$eval('#tabs .tab', (all) => all.map((tab) => [tab.title, tab.classList.contains('no-room')]));
        assert.deepEqual(await tabs(), stored.map(({name}, i) => [name, i >= 314]));
        assert.equal(await page.textContent('#rom-note'), 'A ROM has room for the first 314 of these 600 programs, by the length ' +
                     'of their names: the tabs from "p315.bf" on are kept here but do not fit in it.');
        await page.fill('#source', 'edited');
        await page.click('#new');
        await page.reload();
        await pageReady(page);
        assert.equal((await tabs()).length, 601);
        assert.equal(await page.inputValue('#source'), 'edited');
        // A link holds no more than a ROM does, so none is made of them.
        await page.click('#share');
        assert.match(await page.textContent('#share-status'), /at most the 584 programs a ROM does: no link was made/);
        assert.equal(await page.isHidden('#share-link'), true);
        await context.close();
    });

    test('says so when the browser cannot keep the programs', async () => {
        const context = await site.browser.newContext();
        await context.addInitScript(() => {
            Storage.prototype.setItem = () => {
                throw new DOMException('full', 'QuotaExceededError');
            };
        });
        const page = await context.newPage();
        await page.goto(site.origin);
        await pageReady(page);
        assert.equal(await page.isVisible('#storage-note'), false);
        await page.fill('#source', 'not kept');
        assert.match(await page.textContent('#storage-note'), /keeps nothing for this page .*a reload loses these changes/);
        await context.close();
    });
});
