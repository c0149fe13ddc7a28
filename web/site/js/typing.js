// Typing from the computer's keyboard on the runtime's on-screen keyboard. The keys a person types
// queue up in order; while the keyboard waits, each is pressed along zorvPlay's plan (keyplan.js)
// a frame at a time, from where the runtime's cursor is. Every frame is checked against the
// runtime's button events and cursor, as zorvPlay checks its own typing: a key the runtime did not
// take as planned is planned anew after a release, and given up after a few tries (a key on a full
// line, a delete on an empty one), so that the queue always moves on. A key's last press that the
// runtime took only in the frames after its own has typed the key all the same: it is not pressed
// again.
import {H_BUTTON_EVENTS, H_KEYBOARD_COLUMN, H_KEYBOARD_ROW, H_RUNTIME_STATE, STATES} from './agreements.js';
import {readByte} from './machine.js';
import {buttonsOf, maskOf, moveCursor, planKey} from './keyplan.js';

// Keys typed ahead of the keyboard, at most; a key held down repeats into the queue.
export const MOST_QUEUED = 1024;
// After a press the runtime missed: frames with every button up, so that its next poll sees them so.
const RECOVERY_FRAMES = 2;
const MOST_TRIES = 3;
// The end-of-input key: Ctrl+D, a terminal's end of transmission.
export const END_KEY = 'd';

const stateNamed = (name) => Number(Object.keys(STATES).find((value) => STATES[value].name === name));
const WAITING = stateNamed('STATE_WAITING_FOR_INPUT');
const RUNNING = stateNamed('STATE_RUNNING');

// A queued key: a byte (printable ASCII, or 10 for Enter), 'delete' or 'end'.
export function createTypist() {
    return {queue: [], plan: [], step: 0, tries: 0, recovering: 0, check: null, lateFrom: null};
}

// What the computer's key of `event` types: a byte, 'delete', 'end', or null for none.
export function typedKey(event) {
    if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === END_KEY) return 'end';
    if (event.key === 'Backspace') return 'delete';
    if (event.key === 'Enter') return 10;
    // AltGr comes as Ctrl and Alt together; it types characters too.
    if (event.key.length !== 1 || event.metaKey || (event.ctrlKey && !event.altKey)) return null;
    const byte = event.key.charCodeAt(0);
    return byte >= 32 && byte <= 126 ? byte : null;
}

// True for the states (by name) in which the keys type: a program runs or waits for input.
export function takesTyping(stateName) {
    return takes(stateNamed(stateName));
}

function takes(state) {
    return state === RUNNING || state === WAITING;
}

// Queues `key`; false when the queue is full.
export function typeKey(typist, key) {
    if (typist.queue.length >= MOST_QUEUED) return false;
    typist.queue.push(key);
    return true;
}

export function clearTyping(typist) {
    Object.assign(typist, createTypist());
}

function cursorOf(machine) {
    return {row: readByte(machine, H_KEYBOARD_ROW), column: readByte(machine, H_KEYBOARD_COLUMN)};
}

function codeOf(planner, key) {
    if (key === 'delete') return planner.KEY_DELETE;
    if (key === 'end') return planner.KEY_END;
    return key;
}

// The buttons (a set of names) to hold in the coming frame while typing, or null when the frame
// is the joypad's: nothing queued, or the keyboard not shown. `held`: the buttons of the last frame.
export function typingButtons(typist, planner, machine, held) {
    typist.check = null;
    const state = readByte(machine, H_RUNTIME_STATE);
    // Keys typed for a run that has ended go, and with them what was kept for the first (its
    // tries, a late take to look for), which would fall on the next run's first key.
    if (!takes(state)) clearTyping(typist);
    if (typist.queue.length === 0 || state !== WAITING) {
        typist.plan = [];
        return null;
    }
    if (typist.recovering > 0) {
        typist.recovering -= 1;
        return new Set();
    }
    if (typist.lateFrom !== null) {
        const tookLate = readByte(machine, H_BUTTON_EVENTS) !== typist.lateFrom;
        typist.lateFrom = null;
        if (tookLate) {
            nextKey(typist);
            return typingButtons(typist, planner, machine, held);
        }
    }
    const heldMask = maskOf(planner, held);
    const cursor = cursorOf(machine);
    if (typist.plan.length === 0) {
        typist.plan = planKey(planner, cursor, heldMask, codeOf(planner, typist.queue[0]));
        typist.step = 0;
        // A key off the keyboard, or a cursor off it (not the runtime's): nothing to press.
        if (typist.plan.length === 0) return missed(typist);
    }
    const buttons = typist.plan[typist.step];
    typist.check = {pressed: buttons & ~heldMask, cursor, events: readByte(machine, H_BUTTON_EVENTS)};
    return buttonsOf(planner, buttons);
}

// After the frame that held typingButtons' buttons: the plan goes on when the runtime acted as
// planned (an event for each frame with a new press, a move landing where planned).
export function typedFrame(typist, planner, machine) {
    const check = typist.check;
    if (check === null) return;
    typist.check = null;
    const acted = readByte(machine, H_BUTTON_EVENTS) !== check.events;
    const directions = maskOf(planner, ['up', 'down', 'left', 'right']);
    const moves = check.pressed !== 0 && (check.pressed & ~directions) === 0;
    const landed = moveCursor(planner, check.cursor, check.pressed);
    const cursor = cursorOf(machine);
    if (acted !== (check.pressed !== 0) || (moves && (cursor.row !== landed.row || cursor.column !== landed.column))) {
        // The key's last press not yet taken: after the release, a late take still types it.
        const late = !acted && check.pressed !== 0 && typist.step + 1 === typist.plan.length;
        missed(typist);
        if (late && typist.tries > 0) typist.lateFrom = check.events;
        return;
    }
    typist.step += 1;
    if (typist.step === typist.plan.length) nextKey(typist);
}

function missed(typist) {
    typist.plan = [];
    typist.recovering = RECOVERY_FRAMES;
    typist.tries += 1;
    if (typist.tries >= MOST_TRIES) nextKey(typist);
    return new Set();
}

function nextKey(typist) {
    typist.queue.shift();
    typist.plan = [];
    typist.tries = 0;
}
