// zorvPlay's key planner (zorvKeyPlan.wasm, built from player/KeyboardPath): the presses, a frame
// at a time, that type a key on the runtime's keyboard, and the buttons as the planner numbers them.

// Starts the planner from `wasm`, the module's bytes or a WebAssembly.Module.
export async function loadKeyPlanner(wasm) {
    const imports = {wasi_snapshot_preview1: {proc_exit: (status) => {
        throw new Error(`the key planner stopped (status ${status})`);
    }}};
    const made = await WebAssembly.instantiate(wasm, imports);
    const exports = (made.instance ?? made).exports;
    exports._initialize();
    const bytes = () => new Uint8Array(exports.memory.buffer);
    const text = (address) => {
        const all = bytes();
        let end = address;
        while (all[end] !== 0) end += 1;
        return String.fromCharCode(...all.subarray(address, end));
    };
    const masks = {};
    for (let i = 0; i < exports.zorv_button_count(); i += 1) masks[text(exports.zorv_button_name(i))] = exports.zorv_button_mask(i);
    return {exports, masks, KEY_END: exports.zorv_key_end(), KEY_DELETE: exports.zorv_key_delete()};
}

// The buttons to hold, one mask a frame, that type key `code` (a byte, KEY_DELETE or KEY_END)
// from `cursor` ({row, column}) with the buttons `held` (a mask) down at the runtime's last poll;
// empty when the keyboard has no such key.
export function planKey(planner, cursor, held, code) {
    const count = planner.exports.zorv_plan_key(cursor.row, cursor.column, held, code);
    const start = planner.exports.zorv_plan_frames();
    return Array.from(new Uint8Array(planner.exports.memory.buffer, start, count));
}

// The cursor after the runtime acts on the new presses `pressed` (a mask).
export function moveCursor(planner, cursor, pressed) {
    const moved = planner.exports.zorv_move_cursor(cursor.row, cursor.column, pressed);
    return {row: moved >> 8, column: moved & 0xff};
}

export function maskOf(planner, buttons) {
    let mask = 0;
    for (const button of buttons) mask |= planner.masks[button] ?? 0;
    return mask;
}

export function buttonsOf(planner, mask) {
    return new Set(Object.keys(planner.masks).filter((button) => mask & planner.masks[button]));
}
