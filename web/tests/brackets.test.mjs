// Where the page says a program's brackets go wrong, held against the compiler's own check: the
// same programs fail or pass, with the same kind of fault and count, at the line and column a
// person counts (characters, whatever their UTF-8 bytes; any line end).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {compileInPage, siteModule} from './runs.js';

const {bracketFailure, bracketFault} = await siteModule('brackets.js');
const {compilerInputs} = await siteModule('programs.js');

// The text, and where its fault is: [line, column, open] for "[" left open, [line, column] for a
// "]" that closes none, null when the brackets balance.
const cases = [
    {text: '+[[-]', at: [1, 2, 1]},
    {text: ']', at: [1, 1]},
    {text: '[]]', at: [1, 3]},
    {text: '[ - ] ]', at: [1, 7]},
    {text: '[[[\n]', at: [1, 1, 2]},
    {text: 'ab\n  [+\n]]', at: [3, 2]},
    {text: 'é[', at: [1, 2, 1]},
    {text: 'naïve 😀 text ]', at: [1, 14]},
    {text: 'a\r\nb\r\n[', at: [3, 1, 1]},
    {text: 'a\rb[', at: [2, 2, 1]},
    {text: '\uD800[', at: [1, 2, 1]},
    {text: '[[]] é\r\n[-]', at: null},
];

describe("a program's brackets", () => {
    for (const c of cases) {
        test(`${JSON.stringify(c.text)}: ${c.at === null ? 'balance' : `line ${c.at[0]}, column ${c.at[1]}`}`, async () => {
            const fault = bracketFault(c.text);
            const built = await compileInPage(compilerInputs([{name: 't.bf', text: c.text}]));
            const transcript = Buffer.from(built.transcript).toString('latin1');
            if (c.at === null) {
                assert.equal(fault, null);
                assert.equal(built.status, 0, transcript);
                return;
            }
            const [line, column, open = 0] = c.at;
            assert.deepEqual({line: fault.line, column: fault.column, open: fault.open}, {line, column, open});
            assert.match(transcript, open === 0 ? /Mis-matched brackets\./ : new RegExp(`You need ${open} more \\] to break even\\.`));
            // The index is the bracket's in the text as a textarea holds it, each line end one "\n".
            assert.equal(c.text.replace(/\r\n?/g, '\n')[fault.index], open === 0 ? ']' : '[');
        });
    }

    test('the program the compiler stopped at is the one named, with what is wrong and where', async () => {
        const programs = [{name: 'a.bf', text: '+'}, {name: 'b.bf', text: '\n+[[['}, {name: 'c.bf', text: ']'}];
        const built = await compileInPage(compilerInputs(programs));
        const failure = bracketFailure(programs, Buffer.from(built.transcript).toString('latin1'));
        assert.deepEqual({index: failure.index, text: failure.text},
                         {index: 1, text: '"b.bf", line 2, column 2: this [ and 2 more after it are never closed.'});
        // A build that stops before it, on code past the last bank, is no bracket's fault.
        const past = [{name: 'long.bf', text: '.'.repeat(256 * 16382)}, programs[2]];
        const stopped = await compileInPage(compilerInputs(past));
        assert.equal(stopped.status, 1);
        assert.equal(bracketFailure(past, Buffer.from(stopped.transcript).toString('latin1')), null);
    });
});
