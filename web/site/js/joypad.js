// The joypad as the page's keys and buttons work it. Presses and releases queue up and reach the
// Game Boy one at a time, each standing for HOLD_FRAMES frames: a quick tap on a key, or many
// taps sent at once, still show the runtime (which reads the buttons once a frame) every press
// and every release between two presses, in the order they came.

export const HOLD_FRAMES = 4;

// The computer's keys (KeyboardEvent.code) for the buttons.
export const KEY_BUTTONS = {
    ArrowUp: 'up',
    ArrowDown: 'down',
    ArrowLeft: 'left',
    ArrowRight: 'right',
    KeyZ: 'a',
    KeyX: 'b',
    Enter: 'start',
    ShiftLeft: 'select',
    ShiftRight: 'select',
};

export function createJoypad() {
    return {held: new Set(), queue: [], shownFor: HOLD_FRAMES};
}

export function pressButton(joypad, button) {
    joypad.queue.push({button, down: true});
}

export function releaseButton(joypad, button) {
    joypad.queue.push({button, down: false});
}

// The buttons down for the coming frame; call once a frame.
export function buttonsForFrame(joypad) {
    while (joypad.shownFor >= HOLD_FRAMES && joypad.queue.length > 0) {
        const {button, down} = joypad.queue.shift();
        // A change that changes nothing (a second press of a held key) costs no frames.
        if (down === joypad.held.has(button)) continue;
        if (down) joypad.held.add(button);
        else joypad.held.delete(button);
        joypad.shownFor = 0;
    }
    joypad.shownFor += 1;
    return joypad.held;
}
