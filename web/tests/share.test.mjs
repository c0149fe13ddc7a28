// The share link's reading and the editor's naming, in node (which has the page's streams): links
// of every damaged kind, too large or with too many programs, and many programs under one name.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import {deflateSync} from 'node:zlib';

import {siteModule} from './runs.js';

const {MAX_PROGRAMS, nameProblem, romName, takenNames, usableName} = await siteModule('programs.js');
const {LINK_DAMAGED, LINK_TOO_LARGE, LINK_TOO_MANY, MAX_LINK_BYTES, programsFromFragment, programsToFragment} =
    await siteModule('share.js');

const base64Url = (bytes) => Buffer.from(bytes).toString('base64url');
const linkOf = (bytes) => '#programs=' + base64Url(deflateSync(bytes));
const linkOfJson = (value) => linkOf(Buffer.from(JSON.stringify(value)));

describe('a share link', () => {
    test('carries programs there and back', async () => {
        const programs = [{name: 'a.bf', text: '+[-]\n'}, {name: 'b é.bf', text: 'text \u{1F600} and ,.'}];
        const fragment = await programsToFragment(programs);
        assert.match(fragment, /^#programs=[A-Za-z0-9_-]+$/);
        assert.deepEqual(await programsFromFragment(fragment), {programs});
        assert.equal(await programsFromFragment('#other'), null, 'a fragment without programs');
        assert.equal(await programsFromFragment(''), null);
    });

    const good = Buffer.from(JSON.stringify([{name: 'a.bf', text: '+'}]));
    const damaged = [
        {what: 'invalid base64', fragment: '#programs=ab$c'},
        {what: 'not deflate', fragment: '#programs=' + base64Url(good)},
        {what: 'truncated deflate', fragment: '#programs=' + base64Url(deflateSync(good).subarray(0, 12))},
        {what: 'not UTF-8', fragment: linkOf(Buffer.from([0x5b, 0x22, 0xff, 0x22, 0x5d]))},
        {what: 'not JSON', fragment: linkOf(Buffer.from('[{"name": "a.bf",'))},
        {what: 'an empty list', fragment: linkOfJson([])},
        {what: 'no list', fragment: linkOfJson({name: 'a.bf', text: '+'})},
        {what: 'a text that is no string', fragment: linkOfJson([{name: 'a.bf', text: 5}])},
        {what: 'a name missing', fragment: linkOfJson([{text: '+'}])},
        {what: 'null for a program', fragment: linkOfJson([null])},
    ];
    for (const c of damaged) {
        test(`${c.what} is damaged`, async () => {
            assert.deepEqual(await programsFromFragment(c.fragment), {problem: LINK_DAMAGED});
        });
    }

    test('stops inflating past its limit', async () => {
        const [before, after] = ['[{"name":"a.bf","text":"', '"}]'];
        const textLength = MAX_LINK_BYTES - before.length - after.length;
        const atLimit = before + '+'.repeat(textLength) + after;
        assert.equal((await programsFromFragment(linkOf(Buffer.from(atLimit)))).programs[0].text.length, textLength);
        const over = atLimit.replace('+', '++');
        assert.deepEqual(await programsFromFragment(linkOf(Buffer.from(over))), {problem: LINK_TOO_LARGE});
        // 64 MiB in some 64 KiB of link: refused without holding it all.
        const huge = deflateSync(Buffer.alloc(64 << 20, '+'));
        assert.ok(huge.length < 1 << 20);
        assert.deepEqual(await programsFromFragment('#programs=' + base64Url(huge)), {problem: LINK_TOO_LARGE});
    });

    test('holds at most the programs a ROM does', async () => {
        const programs = (count) => Array.from({length: count}, () => ({name: 'a.bf', text: ''}));
        assert.equal((await programsFromFragment(linkOfJson(programs(MAX_PROGRAMS)))).programs.length, MAX_PROGRAMS);
        assert.deepEqual(await programsFromFragment(linkOfJson(programs(MAX_PROGRAMS + 1))), {problem: LINK_TOO_MANY});
        assert.deepEqual(await programsFromFragment(linkOfJson(programs(10000))), {problem: LINK_TOO_MANY});
    });
});

describe("a program's name", () => {
    test('is made usable and unique', () => {
        const taken = takenNames(['a.bf', 'a-2.bf']);
        const wanted = ['a.bf', 'a.bf', 'x', 'x', 'zorv.gb', 'head.gb.bin', '', '..', 'd\u00e9/j\u00e0.bf', 'a-2.bf'];
        const made = wanted.map((name) => usableName(name, taken));
        assert.deepEqual(made, ['a-3.bf', 'a-4.bf', 'x', 'x-2', 'zorv-2.gb', 'head.gb-2.bin', 'program.bf', 'program-2.bf',
                                'd__j_.bf', 'a-2-2.bf']);
        for (const [i, name] of made.entries()) assert.equal(nameProblem(name, made.filter((_, j) => j !== i)), '', name);
    });

    test('many programs under one name each get their own', () => {
        const taken = takenNames();
        const made = Array.from({length: MAX_PROGRAMS}, () => usableName('a.bf', taken));
        assert.equal(new Set(made).size, MAX_PROGRAMS);
        assert.equal(made.at(-1), `a-${MAX_PROGRAMS}.bf`);
    });

    test('names the downloaded ROM after the first program', () => {
        const cases = [['echo.bf', 'echo.gb'], ['my prog.b', 'my prog.gb'], ['noextension', 'noextension.gb'],
                       ['.hidden', '.hidden.gb'], ['two.dots.bf', 'two.dots.gb']];
        for (const [first, rom] of cases) assert.equal(romName(first), rom, first);
    });
});
