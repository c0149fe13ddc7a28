// Plays a ROM in the page: frames paced to the Game Boy's own rate times the speed, or as many as
// the browser runs (speed Infinity); the screen drawn on a canvas; before every frame the buttons
// of what is typed (typing.js) or else of the joypad; what the program sends on the link port,
// what the runtime is doing and the Game Boy time handed to the page.
import {SCREEN_HEIGHT, SCREEN_WIDTH, readByte, runFrame, screenPixels, setButtons, startMachine} from './machine.js';
import {buttonsForFrame} from './joypad.js';
import {clearTyping, createTypist, typedFrame, typingButtons} from './typing.js';
import {H_RUNTIME_STATE, STATES} from './agreements.js';

// 70,224 clocks of 4,194,304 a second: 59.7 frames a second.
export const FRAME_MS = (1000 * 70224) / 4194304;
// After a pause (a hidden tab) the emulation goes on from where it was rather than catching up.
const MOST_FRAMES_AT_ONCE = 8;
// At the fastest speed each turn emulates until just before the browser's frame at this much
// past the turn's: three frames of a 60 Hz display, so that the 2 ms or so of drawing and of the
// page's own work between two turns cost 4 % of the time rather than 14 %, and the screen still
// shows 20 pictures a second. Running past the end would cost the whole next display frame.
const FASTEST_TURN_MS = 50;
const FASTEST_MARGIN_MS = 2.5;
// The speed shown is measured over about this long.
const PACE_WINDOW_MS = 1000;

// `screen` a 160 x 144 canvas; `getPlanner()` the key planner (keyplan.js); `onSerial(bytes)`,
// `onState({name, meaning})` and `onTime({frames, seconds, pace})` (the frames and Game Boy
// seconds since power-on, and the Game Boy seconds a wall second lately) report to the page.
export function createPlayer({getCore, getPlanner, screen, joypad, onSerial, onState, onTime}) {
    return {getCore, getPlanner, screen, joypad, typist: createTypist(), onSerial, onState, onTime, run: 0, speed: 1};
}

export function stopPlaying(player) {
    player.run += 1;
}

// Starts `rom` from power-on, ending whatever played before.
export async function play(player, rom) {
    stopPlaying(player);
    const run = player.run;
    const [machine, planner] = await Promise.all([startMachine(player.getCore, rom), player.getPlanner()]);
    if (run !== player.run) return;
    clearTyping(player.typist);
    const context = player.screen.getContext('2d');
    const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    let state = -1;
    let owed = 0;
    let frames = 0;
    let held = new Set();
    let last = performance.now();
    let paceFrom = {time: last, frames: 0};
    let pace = 0;
    const runOne = (sent) => {
        const typed = typingButtons(player.typist, planner, machine, held);
        held = typed ?? buttonsForFrame(player.joypad);
        setButtons(machine, held);
        sent.push(...runFrame(machine));
        typedFrame(player.typist, planner, machine);
        frames += 1;
    };
    const step = (now) => {
        if (run !== player.run) return;
        const sent = [];
        if (player.speed === Infinity) {
            const until = now + FASTEST_TURN_MS - FASTEST_MARGIN_MS;
            do runOne(sent); while (performance.now() < until);
            owed = 0;
        } else {
            owed = Math.min(owed + ((now - last) / FRAME_MS) * player.speed, MOST_FRAMES_AT_ONCE * player.speed);
            for (; owed >= 1; owed -= 1) runOne(sent);
        }
        last = now;
        if (sent.length > 0) player.onSerial(Uint8Array.from(sent));
        const current = readByte(machine, H_RUNTIME_STATE);
        if (current !== state) {
            state = current;
            player.onState(STATES[state] ?? {name: `${state}`, meaning: `state ${state}`});
        }
        if (now - paceFrom.time >= PACE_WINDOW_MS) {
            pace = ((frames - paceFrom.frames) * FRAME_MS) / (now - paceFrom.time);
            paceFrom = {time: now, frames};
        }
        player.onTime({frames, seconds: (frames * FRAME_MS) / 1000, pace});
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
