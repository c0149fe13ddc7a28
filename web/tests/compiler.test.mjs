// The WebAssembly zorvBuild against the native one, case by case: the same files, the same
// arguments, the same transcript, status and files left behind, ROMs byte for byte.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {BUILD_DIR, HEAD_IMAGE, ROOT, WEB_DIR, compileInPage, example, runBoth, runNative, scratchFolder, siteModule} from './runs.js';

const {MAX_PROGRAMS, programsThatFit} = await siteModule('programs.js');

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
    {what: 'an existing output that is no ROM image', files: {'a.bf': '+', 'A.bf': '+.'}, runs: [['A.bf', 'a.bf']]},
    {what: 'an endless input, a device as output', files: {'a.bf': '+'},
     runs: [['out.gb', '/dev/zero'], ['/dev/null', 'a.bf']]},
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

    test("the page's most programs, of the shortest names, are the most the ROM's database holds", async () => {
        for (const [count, status] of [[MAX_PROGRAMS, 0], [MAX_PROGRAMS + 1, 1]]) {
            const page = await compileInPage(Array.from({length: count}, () => ({name: 'a', bytes: Buffer.from('+')})));
            assert.equal(page.status, status, `${count} programs`);
            const native = runNative({a: '+'}, ['zorv.gb', ...Array(count).fill('a')]);
            assert.equal(Buffer.from(page.transcript).toString('latin1'), native.stdout.toString('latin1'));
        }
    });

    test("the editor's room for programs is the ROM's, whatever their names' lengths", async () => {
        const nameSets = {
            shortest: () => 'a',
            'seven characters': (i) => `p${String(i).padStart(3, '0')}.bf`,
            'longer than the menu shows': () => LONG_NAME,
            mixed: (i) => 'x'.repeat(1 + (i * 7) % 30),
        };
        for (const [what, name] of Object.entries(nameSets)) {
            const programs = Array.from({length: 700}, (_, i) => ({name: name(i), bytes: Buffer.from('+')}));
            const fit = programsThatFit(programs);
            for (const [count, status] of [[fit, 0], [fit + 1, 1]]) {
                const page = await compileInPage(programs.slice(0, count));
                assert.equal(page.status, status, `${what}: ${count} programs`);
            }
        }
    });

    test('a failed build leaves nothing behind for the next', async () => {
        await compileInPage([{name: 'bad.bf', bytes: Buffer.from(']')}]);
        const page = await compileInPage([{name: 'hello.bf', bytes: examples['hello.bf']}]);
        const native = runNative({'hello.bf': examples['hello.bf']}, ['zorv.gb', 'hello.bf']);
        assert.equal(page.status, 0);
        assert.ok(Buffer.from(page.rom).equals(native.files['zorv.gb']));
    });
});

// Every file of `folder` by its name's bytes (as latin1 text), with its bytes.
function filesByRawName(folder) {
    return Object.fromEntries(fs.readdirSync(folder, {encoding: 'buffer'}).map((name) =>
        [name.toString('latin1'), fs.readFileSync(Buffer.concat([Buffer.from(folder + path.sep), name]))]));
}

// `command ARGUMENTS` in a fresh folder of `files`, names and arguments given as latin1 text so
// that any bytes can be passed (node's own spawn takes only UTF-8 arguments: a shell passes them).
function runRaw(command, files, argumentsList) {
    const folder = scratchFolder({});
    for (const [name, bytes] of Object.entries(files)) {
        fs.writeFileSync(Buffer.concat([Buffer.from(folder + path.sep), Buffer.from(name, 'latin1')]), bytes);
    }
    const quoted = argumentsList.map((argument) => `'${Buffer.from(argument, 'latin1').toString('hex')}'`);
    // Each argument travels as hex and is turned back into its bytes by the shell's printf.
    const script = `set --; for a in ${quoted.join(' ')}; do set -- "$@" "$(printf "$(echo "$a" | sed 's/../\\\\x&/g')")"; done; exec ${command} "$@"`;
    const result = spawnSync('bash', ['-c', script], {cwd: folder, env: {...process.env, PATH: `${path.join(BUILD_DIR, 'bin')}${path.delimiter}${process.env.PATH}`}});
    if (result.error) throw result.error;
    return {status: result.status, stdout: result.stdout, stderr: result.stderr.toString(), files: filesByRawName(folder)};
}

describe('names that are not UTF-8', () => {
    const nodeCommand = `'${process.execPath}' '${path.join(WEB_DIR, 'zorvBuild.js')}'`;
    const replaced = '\xEF\xBF\xBD.gb'; // U+FFFD in UTF-8: the name node would make of "\xff.gb"
    const refused = [
        {what: 'an output', files: {'a.bf': '+.', [replaced]: 'an older file'}, argumentsList: ['\xFF.gb', 'a.bf'], number: 1},
        {what: 'an input', files: {'\xFF\xFE.bf': '+.'}, argumentsList: ['out.gb', '\xFF\xFE.bf'], number: 2},
        {what: 'an input after others', files: {'a.bf': '+.', 'b\xE9.bf': '-.'}, argumentsList: ['out.gb', 'a.bf', 'b\xE9.bf'], number: 3},
    ];
    for (const c of refused) {
        test(`${c.what} is refused by the node command, and nothing is written`, () => {
            const native = runRaw(`'${path.join(BUILD_DIR, 'bin/zorvBuild')}'`, c.files, c.argumentsList);
            assert.equal(native.status, 0, 'the native zorvBuild takes the name');
            const wasm = runRaw(nodeCommand, c.files, c.argumentsList);
            assert.equal(wasm.status, 1);
            assert.equal(wasm.stdout.length, 0);
            assert.match(wasm.stderr, new RegExp(`^zorvBuild\\.js: argument ${c.number} .* is not UTF-8; the node command takes UTF-8 names only`));
            assert.deepEqual(Object.keys(wasm.files).sort(), Object.keys(c.files).concat('head.gb.bin').sort());
            for (const [name, bytes] of Object.entries(c.files)) assert.equal(wasm.files[name].toString(), bytes, name);
        });
    }

    test('UTF-8 names, U+FFFD itself among them, work as natively', () => {
        const files = {'\xC3\xA9t\xC3\xA9.bf': '+.', [replaced.replace('.gb', '.bf')]: '-.'};
        for (const argumentsList of [['\xC3\xBC.gb', '\xC3\xA9t\xC3\xA9.bf'], [replaced, '\xEF\xBF\xBD.bf']]) {
            const native = runRaw(`'${path.join(BUILD_DIR, 'bin/zorvBuild')}'`, files, argumentsList);
            const wasm = runRaw(nodeCommand, files, argumentsList);
            assert.equal(native.status, 0);
            assert.equal(wasm.status, 0);
            assert.equal(wasm.stdout.toString('latin1'), native.stdout.toString('latin1'));
            assert.deepEqual(wasm.files, native.files);
        }
    });
});

describe('out of memory in the node command', () => {
    // The test link's memory stops at 64 MiB; 80 MB of commands cannot be held in it.
    const smallMemory = path.join(WEB_DIR, 'zorvBuildSmallMemory.js');
    const files = {'big.bf': Buffer.alloc(80 << 20, '+'), 'hello.bf': examples['hello.bf']};

    test("gives the native compiler's transcript and status of a failed allocation", () => {
        const folder = scratchFolder(files);
        const wasm = spawnSync(process.execPath, [smallMemory, 'out.gb', 'hello.bf', 'big.bf'], {cwd: folder});
        // The native compiler short of memory the same way: its address space limited.
        const native = spawnSync('bash', ['-c', `ulimit -v 40000; exec '${path.join(BUILD_DIR, 'bin/zorvBuild')}' out.gb hello.bf big.bf`],
                                 {cwd: scratchFolder(files)});
        assert.match(native.stdout.toString(), /\nParsing\.\.\t+\S[^\n]*$/, 'the native run fails in the parse');
        assert.equal(wasm.stdout.toString('latin1'), native.stdout.toString('latin1'));
        assert.equal(wasm.status, 1);
        assert.equal(native.status, 1);
        assert.equal(wasm.stderr.toString(), '');
        assert.equal(fs.existsSync(path.join(folder, 'out.gb')), false);
    });

    test('builds what fits as the native compiler does', () => {
        const folder = scratchFolder(files);
        const wasm = spawnSync(process.execPath, [smallMemory, 'out.gb', 'hello.bf'], {cwd: folder});
        const native = runNative(files, ['out.gb', 'hello.bf']);
        assert.equal(wasm.status, 0);
        assert.equal(wasm.stdout.toString('latin1'), native.stdout.toString('latin1'));
        assert.ok(fs.readFileSync(path.join(folder, 'out.gb')).equals(native.files['out.gb']));
    });
});
