// The page's programs: an ordered list of {name, text}. A name is the program's file name in the
// compiler's run, so the ROM's menu shows it cut to MENU_NAME_LENGTH characters; names are kept
// to what the Game Boy's font shows and a file name can be, and are unique.
import {RESERVED_NAMES} from './compiler.js';

export const MENU_NAME_LENGTH = 19;

export function menuName(name) {
    return name.slice(0, MENU_NAME_LENGTH);
}

// Why `name` cannot name a program besides those in `others`, or '' when it can.
export function nameProblem(name, others) {
    if (name.length === 0) return 'A program needs a name.';
    if (!/^[\x20-\x7e]+$/.test(name)) return 'Names take the characters from space to ~ only.';
    if (name.includes('/')) return 'Names cannot hold "/".';
    if (name === '.' || name === '..') return `"${name}" names a folder.`;
    if (RESERVED_NAMES.includes(name)) return `"${name}" is the compiler's own file.`;
    if (others.includes(name)) return `There is a program "${name}" already.`;
    return '';
}

// `wanted` made usable beside `others`: cleaned of what no name may hold, then numbered if taken.
export function usableName(wanted, others) {
    let base = wanted.replace(/[^\x20-\x7e]|\//g, '_');
    if (base === '' || base === '.' || base === '..') base = 'program.bf';
    let name = base;
    for (let n = 2; nameProblem(name, others) !== ''; n += 1) {
        const dot = base.lastIndexOf('.');
        name = dot > 0 ? `${base.slice(0, dot)}-${n}${base.slice(dot)}` : `${base}-${n}`;
    }
    return name;
}

// The programs as the compiler takes them: names and the text's bytes in UTF-8.
export function compilerInputs(programs) {
    const encoder = new TextEncoder();
    return programs.map(({name, text}) => ({name, bytes: encoder.encode(text)}));
}
