// Headless Chromium for the page tests, the machine's own: CHROMIUM names it, else the first of
// chromium and chromium-browser on PATH. No browser is ever downloaded.
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';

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
