// The WebAssembly zorvBuild against the native one, case by case: the same files, the same
// arguments, the same transcript, status and files left behind, ROMs byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {HEAD_IMAGE, ROOT, compileInPage, example, runBoth, runNative} from './runs.js';

const EXAMPLES = fs.readdirSync(path.join(ROOT, 'examples')).filter((n) => n.endsWith('.bf')).sort();
const examples = Object.fromEntries(EXAMPLES.map((name) => [name, example(name)]));
// The fixer sees one code bank as ROM only, 2 to 127 as MBC3 and more as MBC5: loops that cross
// banks, and a program of 128 full banks.
const BANKS_2 = '+[' + '>+'.repeat(12000) + '<'.repeat(12000) + '-]';
const BANKS_129 = '.'.repeat(128 * 16382);
// 19 characters of each name count, plus a NUL and a 5-byte record: 163 entries fit in 4096 bytes, 164 do not.
const LONG_NAME = 'a-rather-long-name-for-a-program.bf';

const cases = [
    {what: 'each example alone', files: examples, runs: EXAMPLES.map((name) => ['out.gb', name])},
    {what: 'every example in one ROM', files: examples, runs: [['all.gb', ...EXAMPLES, 'hello.bf']]},
    {what: 'a loop across two banks', files: {'wide.bf': BANKS_2}, runs: [['wide.gb', 'wide.bf']]},
    {what: 'more than 127 banks (MBC5)', files: {'long.bf': BANKS_129}, runs: [['long.gb', 'long.bf']]},
    {what: 'output names: a space, a leading dash, an input replaced',
     files: {'a.bf': '+.', 'b.bf': '-.'}, runs: [['my rom.gb', 'a.bf'], ['-v', 'a.bf'], ['b.bf', 'a.bf', 'b.bf']]},
    {what: 'a wildcard argument', files: examples, runs: [['out.gb', 'e*.bf'], ['out.gb', '*.bf']]},
    {what: 'the usage', files: {'a.bf': '+'}, runs: [[], ['out.gb']]},
    {what: 'a missing input', files: {'a.bf': '+'}, runs: [['out.gb', 'a.bf', 'missing.bf', 'a.bf']]},
    {what: 'an input that is a folder', files: {}, runs: [['out.gb', '.']]},
    {what: 'mismatched brackets', files: {'m.bf': '+[]]', 'ok.bf': '+'}, runs: [['out.gb', 'ok.bf', 'm.bf']]},
    {what: 'unclosed brackets', files: {'u.bf': '[[ [-]'}, runs: [['out.gb', 'u.bf']]},
    {what: 'the database limit', files: {[LONG_NAME]: '+'},
     runs: [['out.gb', ...Array(163).fill(LONG_NAME)], ['out.gb', ...Array(164).fill(LONG_NAME)]]},
    {what: 'an output that cannot be created', files: {'a.bf': '+'}, runs: [['no/such/folder/out.gb', 'a.bf']]},
];

describe('node zorvBuild.js against the native zorvBuild', () => {
    for (const c of cases) {
        test(c.what, () => {
            for (const argumentsList of c.runs) {
                const {native, wasm} = runBoth(c.files, argumentsList);
                const label = `zorvBuild ${argumentsList.slice(0, 4).join(' ')}`;
                assert.equal(wasm.stdout.toString('latin1'), native.stdout.toString('latin1'), label);
                assert.equal(wasm.status, native.status, label);
                assert.equal(wasm.stderr.toString(), native.stderr.toString(), label);
                assert.deepEqual(wasm.files, native.files, `${label}: the files left behind`);
            }
        });
    }

    test('head image missing or too small', () => {
        for (const head of [null, HEAD_IMAGE.subarray(0, 12287), Buffer.concat([HEAD_IMAGE, Buffer.alloc(100)])]) {
            const {native, wasm} = runBoth({'a.bf': '+'}, ['out.gb', 'a.bf'], head);
            assert.equal(wasm.stdout.toString(), native.stdout.toString());
            assert.equal(wasm.status, native.status);
            assert.deepEqual(wasm.files, native.files);
        }
    });
});

describe("the page's module against the native zorvBuild", () => {
    const pageCases = [
        {what: 'every example', names: EXAMPLES, files: examples},
        {what: 'a parse error', names: ['hello.bf', 'u.bf'], files: {'hello.bf': examples['hello.bf'], 'u.bf': '[['}},
        {what: 'the database limit', names: Array.from({length: 200}, (_, i) => `program-number-${i}.bf`),
         files: Object.fromEntries(Array.from({length: 200}, (_, i) => [`program-number-${i}.bf`, '+.']))},
        {what: 'an output that cannot be created', output: 'no/such/folder/out.gb', names: ['hello.bf'],
         files: {'hello.bf': examples['hello.bf']}},
    ];
    for (const c of pageCases) {
        test(c.what, async () => {
            const output = c.output ?? 'zorv.gb';
            const programs = c.names.map((name) => ({name, bytes: Buffer.from(c.files[name])}));
            const page = await compileInPage(programs, output);
            const native = runNative(c.files, [output, ...c.names]);
            assert.equal(Buffer.from(page.transcript).toString('latin1'), native.stdout.toString('latin1'));
            assert.equal(page.status, native.status);
            assert.equal(Buffer.from(page.errors).toString(), native.stderr.toString());
            if (native.status === 0) assert.ok(Buffer.from(page.rom).equals(native.files[output]), 'the ROM');
            else assert.equal(page.rom, null);
        });
    }

    test('a failed build leaves nothing behind for the next', async () => {
        await compileInPage([{name: 'bad.bf', bytes: Buffer.from(']')}]);
        const page = await compileInPage([{name: 'hello.bf', bytes: examples['hello.bf']}]);
        const native = runNative({'hello.bf': examples['hello.bf']}, ['zorv.gb', 'hello.bf']);
        assert.equal(page.status, 0);
        assert.ok(Buffer.from(page.rom).equals(native.files['zorv.gb']));
    });
});
