// One Game Boy running one ROM, on the raw core of wasmboy (npm package wasmboy, GPL-3.0-or-later):
// frames, the joypad, the screen, memory reads, and the bytes that go out on the link port.

const SERIAL_DATA = 0xff01; // SB
const BREAKPOINT_REACHED = 2; // what the core's executeFrame returns when a watched write happened
export const SCREEN_WIDTH = 160;
export const SCREEN_HEIGHT = 144;
// The core's order of buttons in setJoypadState.
export const BUTTONS = ['up', 'right', 'down', 'left', 'a', 'b', 'select', 'start'];

// Starts `rom` (a Uint8Array) on a fresh core from `getCore` (wasmboy's getWasmBoyWasmCore), as
// a Game Boy without its boot ROM would: the header is not checked, the cartridge starts at 0x100.
export async function startMachine(getCore, rom) {
    const core = await getCore(typeof window !== 'undefined');
    const exports = core.instance.exports;
    if (rom.length > exports.CARTRIDGE_ROM_SIZE.valueOf()) {
        throw new Error(`a ROM of ${rom.length} bytes is more than the emulator holds`);
    }
    new Uint8Array(exports.memory.buffer).set(rom, exports.CARTRIDGE_ROM_LOCATION.valueOf());
    // No boot ROM; a Game Boy Color, as the header allows (the runtime then runs at double speed,
    // in colour); audio and timers batched, scanline graphics, no tile caches.
    exports.config(0, 1, 1, 0, 0, 0, 0, 0, 0, 0);
    // Every write to SB stops the frame, so that the byte is read as written: the runtime writes SB
    // only to send it, right before it starts the transfer (runtime/serial.s). Read at the write
    // to SC instead, the byte now and then has a bit shifted out already (0 read as 1).
    exports.setWriteGbMemoryBreakpoint(SERIAL_DATA);
    return {exports};
}

function memory(machine) {
    return new Uint8Array(machine.exports.memory.buffer);
}

// The byte at a Game Boy address (I/O registers, HRAM, WRAM, VRAM), read without side effects.
export function readByte(machine, address) {
    return memory(machine)[machine.exports.getWasmBoyOffsetFromGameBoyOffset(address)];
}

// Runs one frame (70,224 clocks); returns the bytes the program sent on the link port meanwhile.
export function runFrame(machine) {
    const sent = [];
    for (;;) {
        const result = machine.exports.executeFrame();
        if (result === BREAKPOINT_REACHED) {
            sent.push(readByte(machine, SERIAL_DATA));
            continue;
        }
        if (result < 0) {
            throw new Error(`the emulated CPU stopped at 0x${machine.exports.getProgramCounter().toString(16)}`);
        }
        break;
    }
    machine.exports.clearAudioBuffer();
    return sent;
}

// `held`: the set of button names (BUTTONS) that are down from now on.
export function setButtons(machine, held) {
    machine.exports.setJoypadState(...BUTTONS.map((button) => (held.has(button) ? 1 : 0)));
}

// The last frame: SCREEN_WIDTH x SCREEN_HEIGHT pixels, three bytes (red, green, blue) each, row by row.
export function screenPixels(machine) {
    const start = machine.exports.FRAME_LOCATION.valueOf();
    return memory(machine).subarray(start, start + SCREEN_WIDTH * SCREEN_HEIGHT * 3);
}
