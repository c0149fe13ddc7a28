// Takes the page's screenshots in docs/: on a phone (390 x 844, touch, scrolled to the Game Boy)
// and at desktop size, each after playing hello.bf, in headless Chromium as the page tests run it.
//   node web/screenshots.mjs            (after scripts/web --build-only)
import path from 'node:path';

import {startServer} from './serve.mjs';
import {launchChromium} from './tests/browser.js';
import {ROOT, SITE} from './tests/runs.js';

const SHOTS = [
    {file: 'page-phone.png', context: {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true}, scrollTo: '#gameboy'},
    {file: 'page-desktop.png', context: {viewport: {width: 1280, height: 860}}},
];

const server = await startServer(SITE, 0);
const browser = await launchChromium();
try {
    for (const shot of SHOTS) {
        const context = await browser.newContext(shot.context);
        const page = await context.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/`);
        await page.waitForSelector('body[data-ready="true"]');
        await page.click('#play');
        await page.waitForSelector('#state[data-state="STATE_ENDED"]', {timeout: 20000});
        if (shot.scrollTo) await page.locator(shot.scrollTo).evaluate((element) => element.scrollIntoView());
        await page.screenshot({path: path.join(ROOT, 'docs', shot.file)});
        await context.close();
    }
} finally {
    await browser.close();
    server.close();
}
