// The playground page: the editor, Build (the compiler's transcript, the ROM to download), Play
// (the ROM on the emulated Game Boy, its joypad on keys and buttons, its serial output as text),
// and a link that carries the programs.
import {bracketFailure} from './brackets.js';
import {compile, fromCompiledWasm} from './compiler.js';
import {addProgram, createEditor, ownPrograms, selectText, setPrograms} from './editor.js';
import {KEY_BUTTONS, createJoypad, pressButton, releaseButton} from './joypad.js';
import {loadKeyPlanner} from './keyplan.js';
import {createPlayer, play} from './player.js';
import {MAX_PROGRAMS, compilerInputs, romName} from './programs.js';
import {LINK_NOT_MADE, programsFromFragment, programsToFragment} from './share.js';
import {appendSerial, clearSerial, createSerialView} from './serial.js';
import {savePrograms, savedPrograms} from './storage.js';
import {takesTyping, typeKey, typedKey} from './typing.js';

const $ = (id) => document.getElementById(id);
const page = {rom: null, builtFrom: null, downloadUrl: null};
// The compiler's wasm is compiled once; every build instantiates it afresh.
const compilerWasm = WebAssembly.compileStreaming(fetch('zorvBuildPage.wasm'));

const editor = createEditor(
    {tabs: $('tabs'), linkNote: $('link-note'), romNote: $('rom-note'), name: $('name'), menuNote: $('menu-name'),
     problem: $('name-problem'), source: $('source'), remove: $('remove')},
    () => {
        if (page.builtFrom !== null) $('build-status').textContent = 'Changed since the build: Play builds again.';
        $('storage-note').textContent = savePrograms(editor.programs) ? '' :
            'This browser keeps nothing for this page (its storage is off or full): a reload loses these changes.';
        // The address no longer carries these programs: a reload brings back the saved edits.
        if (location.hash !== '') history.replaceState(null, '', location.pathname + location.search);
    },
);
const joypad = createJoypad();
const serial = createSerialView($('serial'), $('serial-dropped'));
let keyPlanner = null;
const player = createPlayer({
    // The emulator and the key planner are fetched when the page first plays.
    getCore: async (inBrowser) => (await import('../vendor/wasmboy/getWasmBoyWasmCore.esm.js')).default(inBrowser),
    getPlanner: () => (keyPlanner ??= WebAssembly.compileStreaming(fetch('zorvKeyPlan.wasm')).then(loadKeyPlanner)),
    screen: $('screen'),
    joypad,
    onSerial: (bytes) => appendSerial(serial, bytes),
    onState: ({name, meaning}) => {
        $('state').textContent = meaning;
        $('state').dataset.state = name;
    },
    onTime: ({frames, seconds, pace}) => {
        $('clock').dataset.frames = frames;
        $('clock').textContent = `Game Boy time ${seconds.toFixed(1)} s` + (pace > 0 ? `, ${pace.toFixed(1)}× real time` : '');
    },
});

async function build() {
    $('build').disabled = true;
    try {
        const wasm = await compilerWasm;
        const programs = editor.programs.map(({name, text}) => ({name, text}));
        const result = await compile(globalThis.createZorvBuild, {inputs: compilerInputs(programs)},
                                     fromCompiledWasm(wasm));
        showBuild(result, programs);
        return result.status === 0;
    } catch (error) {
        $('transcript').textContent = `The compiler could not run here: ${error}`;
        $('transcript').classList.add('failed');
        return false;
    } finally {
        $('build').disabled = false;
    }
}

function showBuild(result, programs) {
    const decoder = new TextDecoder();
    const transcript = decoder.decode(result.transcript);
    $('transcript').textContent = transcript + decoder.decode(result.errors);
    $('transcript').classList.toggle('failed', result.status !== 0);
    const brackets = result.status === 0 ? null : bracketFailure(programs, transcript);
    // The bracket selected, unless its program was changed while it was built.
    if (brackets && editor.programs[brackets.index]?.text === programs[brackets.index].text) {
        selectText(editor, brackets.index, brackets.fault.index, brackets.fault.index + 1);
    }
    $('build-status').textContent = result.status === 0 ? 'Built.' :
        `The build failed (status ${result.status})${brackets ? `: ${brackets.text}` : '.'}`;
    page.rom = result.rom;
    page.builtFrom = result.status === 0 ? JSON.stringify(programs) : null;
    if (page.downloadUrl) URL.revokeObjectURL(page.downloadUrl);
    page.downloadUrl = result.rom ? URL.createObjectURL(new Blob([result.rom], {type: 'application/octet-stream'})) : null;
    $('download').hidden = !result.rom;
    if (result.rom) $('download').href = page.downloadUrl;
    $('download').download = romName(programs[0].name);
}

async function buildAndPlay() {
    if (page.builtFrom !== JSON.stringify(editor.programs) && !(await build())) return;
    clearSerial(serial);
    await play(player, page.rom);
    $('screen').focus();
}

async function fetchExample(name) {
    const response = await fetch(`examples/${encodeURIComponent(name)}`);
    return {name, text: response.ok ? await response.text() : ''};
}

async function loadExamples() {
    const names = await (await fetch('examples/index.json')).json();
    for (const name of names) $('examples').append(new Option(name, name));
    $('examples').addEventListener('change', async () => {
        const name = $('examples').value;
        $('examples').value = '';
        if (!name) return;
        const example = await fetchExample(name);
        addProgram(editor, example.name, example.text);
    });
}

async function loadFiles(files) {
    for (const file of files) addProgram(editor, file.name, await file.text());
    $('load').value = '';
}

async function share() {
    if (editor.programs.length > MAX_PROGRAMS) {
        $('share-link').hidden = true;
        $('share-status').textContent = LINK_NOT_MADE;
        return;
    }
    const fragment = await programsToFragment(editor.programs);
    history.replaceState(null, '', fragment);
    $('share-link').href = location.href;
    $('share-link').textContent = 'Link to these programs';
    $('share-link').hidden = false;
    navigator.clipboard?.writeText(location.href).then(
        () => ($('share-status').textContent = 'The link is copied.'),
        () => ($('share-status').textContent = ''),
    );
}

// The joypad's keys work wherever no text is typed.
function joypadKeys(event, press) {
    const button = KEY_BUTTONS[event.code];
    if (!button || event.target.closest('input, textarea, select, button, a')) return;
    event.preventDefault();
    if (event.repeat) return;
    (press ? pressButton : releaseButton)(joypad, button);
}

for (const element of document.querySelectorAll('#pad [data-button]')) {
    const button = element.dataset.button;
    element.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        element.setPointerCapture(event.pointerId);
        pressButton(joypad, button);
    });
    for (const type of ['pointerup', 'pointercancel']) element.addEventListener(type, () => releaseButton(joypad, button));
}
// With the screen focused while a program runs, the keys type into it (typing.js): of the joypad's
// keys only the D-pad's go on working, and no key scrolls the page.
function typedKeys(event) {
    if (event.target !== $('screen')) return false;
    if (PAGE_SCROLLING_KEYS.has(event.key)) event.preventDefault();
    if (!takesTyping($('state').dataset.state)) return false;
    const key = typedKey(event);
    if (key === null) return !event.key.startsWith('Arrow');
    event.preventDefault();
    typeKey(player.typist, key);
    return true;
}
const PAGE_SCROLLING_KEYS = new Set([' ', 'PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);

window.addEventListener('keydown', (event) => typedKeys(event) || joypadKeys(event, true));
window.addEventListener('keyup', (event) => joypadKeys(event, false));
$('build').addEventListener('click', build);
$('play').addEventListener('click', buildAndPlay);
$('new').addEventListener('click', () => addProgram(editor, 'program.bf', ''));
$('load').addEventListener('change', () => loadFiles($('load').files));
$('share').addEventListener('click', share);
$('speed').addEventListener('change', () => (player.speed = Number($('speed').value)));

// The programs of the fragment, when it carries any, beside the user's own in place of those given
// before; a link that cannot be loaded says why and leaves the editor as it is. Of fragments that
// come one after the other the last wins, whichever is unpacked first.
let fragmentsAsked = 0;
async function loadFragment() {
    fragmentsAsked += 1;
    const asked = fragmentsAsked;
    const carried = await programsFromFragment(location.hash);
    if (carried === null || asked !== fragmentsAsked) return;
    $('share-status').textContent = carried.problem ?? '';
    if (carried.programs) setPrograms(editor, ownPrograms(editor), carried.programs, true);
}

// Any keyboard brings back the hint on the joypad's keys that a touch screen alone hides.
window.addEventListener('keydown', () => (document.body.dataset.keyboard = 'true'), {once: true});

await loadExamples();
const saved = savedPrograms();
setPrograms(editor, saved ?? [], saved ? [] : [await fetchExample('hello.bf')]);
window.addEventListener('hashchange', loadFragment);
await loadFragment();
document.body.dataset.ready = 'true';
