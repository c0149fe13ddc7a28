// Plays a ROM in the page: frames paced to the Game Boy's own rate, the screen drawn on a canvas,
// the joypad's buttons applied before every frame, what the program sends on the link port and
// what the runtime is doing handed to the page.
import {SCREEN_HEIGHT, SCREEN_WIDTH, readByte, runFrame, screenPixels, setButtons, startMachine} from './machine.js';
import {buttonsForFrame} from './joypad.js';
import {H_RUNTIME_STATE, STATES} from './agreements.js';

// 70,224 clocks of 4,194,304 a second: 59.7 frames a second.
const FRAME_MS = (1000 * 70224) / 4194304;
// After a pause (a hidden tab) the emulation goes on from where it was rather than catching up.
const MOST_FRAMES_AT_ONCE = 8;

// `screen` a 160 x 144 canvas; `onSerial(bytes)` and `onState({name, meaning})` report to the page.
export function createPlayer({getCore, screen, joypad, onSerial, onState}) {
    return {getCore, screen, joypad, onSerial, onState, run: 0, speed: 1};
}

export function stopPlaying(player) {
    player.run += 1;
}

// Starts `rom` from power-on, ending whatever played before.
export async function play(player, rom) {
    stopPlaying(player);
    const run = player.run;
    const machine = await startMachine(player.getCore, rom);
    if (run !== player.run) return;
    const context = player.screen.getContext('2d');
    const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    let state = -1;
    let owed = 0;
    let last = performance.now();
    const step = (now) => {
        if (run !== player.run) return;
        owed = Math.min(owed + ((now - last) / FRAME_MS) * player.speed, MOST_FRAMES_AT_ONCE * player.speed);
        last = now;
        const sent = [];
        for (; owed >= 1; owed -= 1) {
            setButtons(machine, buttonsForFrame(player.joypad));
            sent.push(...runFrame(machine));
        }
        if (sent.length > 0) player.onSerial(Uint8Array.from(sent));
        const current = readByte(machine, H_RUNTIME_STATE);
        if (current !== state) {
            state = current;
            player.onState(STATES[state] ?? {name: `${state}`, meaning: `state ${state}`});
        }
        drawScreen(machine, image, context);
        requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
}

function drawScreen(machine, image, context) {
    const rgb = screenPixels(machine);
    const rgba = image.data;
    for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
        rgba[to] = rgb[from];
        rgba[to + 1] = rgb[from + 1];
        rgba[to + 2] = rgb[from + 2];
        rgba[to + 3] = 255;
    }
    context.putImageData(image, 0, 0);
}
