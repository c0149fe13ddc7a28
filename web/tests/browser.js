// Headless Chromium for the page tests, the machine's own: CHROMIUM names it, else the first of
// chromium and chromium-browser on PATH. No browser is ever downloaded.
import fs from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';
import {chromium} from 'playwright-core';

import {startServer} from '../serve.mjs';

export function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(folder, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM to its path');
}

export function launchChromium() {
    return chromium.launch({
        executablePath: findChromium(),
        headless: true,
        // Chromium's sandbox does not start for root, as on CI; everyone else keeps it.
        chromiumSandbox: process.getuid?.() !== 0,
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
    });
}

// How long a page test waits for the page to do something.
export const WAIT = {timeout: 20000};

// Resolves once the page has loaded and set itself up, after a goto or a reload.
export function pageReady(page) {
    return page.waitForSelector('body[data-ready="true"]', WAIT);
}

// Replaces the selected program with `name` and `text`, as typed into the editor.
export async function typeProgram(page, name, text) {
    await page.fill('#name', name);
    await page.fill('#source', text);
}

// The built site in `folder` served on a free port, and a browser, for the tests of one file:
// started before them, stopped after. `site.open(url, options)` opens a page (at the site unless
// `url` says otherwise) in a context of its own, so with storage of its own, once the page is
// ready; its `problems` collect the page's uncaught errors.
export function siteInBrowser(folder) {
    const site = {origin: null, browser: null, server: null};
    before(async () => {
        site.server = await startServer(folder, 0);
        site.origin = `http://127.0.0.1:${site.server.address().port}/`;
        site.browser = await launchChromium();
    });
    after(async () => {
        await site.browser?.close();
        site.server?.close();
    });
    site.open = async (url = site.origin, options = {}) => {
        const page = await site.browser.newPage({acceptDownloads: true, ...options});
        const problems = [];
        page.on('pageerror', (error) => problems.push(error.message));
        await page.goto(url);
        await pageReady(page);
        return {page, problems};
    };
    return site;
}
