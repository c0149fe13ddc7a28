// The page's typist against a runtime stood in for by its HRAM bytes: what it presses, and what
// it counts as typed when the runtime takes a press late (in a frame after the press's own), as
// the real runtime can when a frame begins between its showing the keyboard and its first poll.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {SITE, siteModule} from './runs.js';

const {H_BUTTON_EVENTS, H_KEYBOARD_COLUMN, H_KEYBOARD_ROW, H_RUNTIME_STATE, STATES} = await siteModule('agreements.js');
const {loadKeyPlanner, planKey} = await siteModule('keyplan.js');
const {createTypist, typeKey, typedFrame, typingButtons} = await siteModule('typing.js');

const planner = await loadKeyPlanner(fs.readFileSync(path.join(SITE, 'zorvKeyPlan.wasm')));
const stateNamed = (name) => Number(Object.keys(STATES).find((value) => STATES[value].name === name));
const WAITING = stateNamed('STATE_WAITING_FOR_INPUT');

// A machine of 64 KiB whose addresses are the Game Boy's, waiting at the keyboard with the cursor
// on row 0, column 0.
function waitingMachine() {
    const memory = new WebAssembly.Memory({initial: 1});
    const machine = {exports: {memory, getWasmBoyOffsetFromGameBoyOffset: (address) => address}};
    const bytes = new Uint8Array(memory.buffer);
    bytes[H_RUNTIME_STATE] = WAITING;
    bytes[H_KEYBOARD_ROW] = 0;
    bytes[H_KEYBOARD_COLUMN] = 0;
    return {machine, bytes};
}

// Runs frames of typing; `runtime(buttons, frame)` plays the runtime's part after each.
function run(typist, machine, frames, runtime) {
    let held = new Set();
    const pressed = [];
    for (let frame = 0; frame < frames; frame += 1) {
        const buttons = typingButtons(typist, planner, machine, held) ?? new Set();
        const fresh = [...buttons].filter((button) => !held.has(button));
        pressed.push(...fresh);
        runtime(fresh, frame);
        typedFrame(typist, planner, machine);
        held = buttons;
    }
    return pressed;
}

describe('the page types each key once', () => {
    test('a key under the cursor is pressed with A once, and the next key follows', () => {
        const {machine, bytes} = waitingMachine();
        const typist = createTypist();
        // The key at row 0, column 0, whatever it is: the planner's plan from there is A alone.
        const first = planKey0();
        typeKey(typist, first);
        typeKey(typist, first);
        const pressed = run(typist, machine, 6, (fresh) => {
            if (fresh.length > 0) bytes[H_BUTTON_EVENTS] += 1;
        });
        assert.deepEqual(pressed, ['a', 'a']);
        assert.equal(typist.queue.length, 0);
    });

    test('an A the runtime takes a frame late counts as typed: it is not pressed again', () => {
        const {machine, bytes} = waitingMachine();
        const typist = createTypist();
        const key = planKey0();
        typeKey(typist, key);
        let late = 0;
        const pressed = run(typist, machine, 8, (fresh) => {
            // The runtime acts on the first press only in the frame after it.
            if (late > 0) {
                bytes[H_BUTTON_EVENTS] += 1;
                late = 0;
            }
            if (fresh.includes('a')) late = 1;
        });
        assert.deepEqual(pressed, ['a'], 'a second A would type the key twice');
        assert.equal(typist.queue.length, 0);
    });

    test('an A the runtime never takes is pressed again', () => {
        const {machine, bytes} = waitingMachine();
        const typist = createTypist();
        typeKey(typist, planKey0());
        let missedOne = false;
        const pressed = run(typist, machine, 10, (fresh) => {
            if (fresh.includes('a')) {
                if (missedOne) bytes[H_BUTTON_EVENTS] += 1;
                missedOne = true;
            }
        });
        assert.deepEqual(pressed, ['a', 'a']);
        assert.equal(typist.queue.length, 0);
    });

    test('a key typed in the next run is pressed, though the last one ended on a late take', () => {
        const {machine, bytes} = waitingMachine();
        const typist = createTypist();
        const key = planKey0();
        // Ctrl+D, taken a frame late: the program reads the end of input and ends. A press on the
        // end screen runs it again; it waits for input, and a key is typed.
        typeKey(typist, 'end');
        const runtime = [
            () => {},
            () => {
                bytes[H_BUTTON_EVENTS] += 1;
                bytes[H_RUNTIME_STATE] = stateNamed('STATE_RUNNING');
            },
            () => (bytes[H_RUNTIME_STATE] = stateNamed('STATE_ENDED')),
            () => {
                bytes[H_BUTTON_EVENTS] += 1;
                bytes[H_RUNTIME_STATE] = stateNamed('STATE_RUNNING');
            },
            () => {
                bytes[H_RUNTIME_STATE] = WAITING;
                typeKey(typist, key);
            },
        ];
        const pressed = run(typist, machine, 12, (fresh, frame) => {
            if (frame < runtime.length) runtime[frame]();
            else if (fresh.length > 0) bytes[H_BUTTON_EVENTS] += 1;
        });
        assert.deepEqual(pressed, ['select', 'a'], 'the new run\'s key is pressed');
        assert.equal(typist.queue.length, 0);
    });
});

// A byte whose key is at row 0, column 0: the plan from there, holding nothing, is one A.
function planKey0() {
    for (let byte = 32; byte < 127; byte += 1) {
        const plan = planKey(planner, {row: 0, column: 0}, 0, byte);
        if (plan.length === 1 && plan[0] === planner.masks.a) return byte;
    }
    throw new Error('no key at row 0, column 0');
}
