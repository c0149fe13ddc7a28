// The page's programs: an ordered list of {name, text}. A name is the program's file name in the
// compiler's run, so the ROM's menu shows it cut to MENU_NAME_LENGTH characters; names are kept
// to what the Game Boy's font shows and a file name can be, and are unique.
import {DATABASE_HEADER_SIZE, DATABASE_RECORD_SIZE, DATABASE_SIZE, MAX_PROGRAMS, MENU_NAME_LENGTH} from './agreements.js';
import {RESERVED_NAMES} from './compiler.js';

export {MAX_PROGRAMS, MENU_NAME_LENGTH};

export function menuName(name) {
    return name.slice(0, MENU_NAME_LENGTH);
}

// Why `name` cannot be a program's name at all, or ''.
function characterProblem(name) {
    if (name.length === 0) return 'A program needs a name.';
    if (!/^[\x20-\x7e]+$/.test(name)) return 'Names take the characters from space to ~ only.';
    if (name.includes('/')) return 'Names cannot hold "/".';
    if (name === '.' || name === '..') return `"${name}" names a folder.`;
    if (RESERVED_NAMES.includes(name)) return `"${name}" is the compiler's own file.`;
    return '';
}

// Why `name` cannot name a program besides those in `others`, or '' when it can.
export function nameProblem(name, others) {
    const problem = characterProblem(name);
    if (problem !== '') return problem;
    if (others.includes(name)) return `There is a program "${name}" already.`;
    return '';
}

// `name` as [stem, extension], the extension from its last dot on ('' when it has none; a dot
// that starts the name starts no extension).
function splitExtension(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
}

// The names taken so far, for usableName: a set of the names, and for each name that was wanted
// the number to try next, so that many programs wanting one name cost no more than as many others.
export function takenNames(names = []) {
    return {names: new Set(names), next: new Map()};
}

// `wanted` made usable beside the names in `taken` (from takenNames), which it then joins: cleaned
// of what no name may hold, then numbered if taken.
export function usableName(wanted, taken) {
    let base = wanted.replace(/[^\x20-\x7e]|\//g, '_');
    if (base === '' || base === '.' || base === '..') base = 'program.bf';
    let name = base;
    const [stem, extension] = splitExtension(base);
    let n = taken.next.get(base) ?? 2;
    while (characterProblem(name) !== '' || taken.names.has(name)) {
        name = `${stem}-${n}${extension}`;
        n += 1;
    }
    taken.next.set(base, n);
    taken.names.add(name);
    return name;
}

// How many of `programs`, from the first, one ROM has room for: in its database each takes a
// record and its menu name with a zero, so a shorter name leaves room for more programs.
export function programsThatFit(programs) {
    const encoder = new TextEncoder();
    let size = DATABASE_HEADER_SIZE;
    for (const [index, {name}] of programs.entries()) {
        size += DATABASE_RECORD_SIZE + Math.min(encoder.encode(name).length, MENU_NAME_LENGTH) + 1;
        if (size > DATABASE_SIZE) return index;
    }
    return programs.length;
}

// The programs as the compiler takes them: names and the text's bytes in UTF-8.
export function compilerInputs(programs) {
    const encoder = new TextEncoder();
    return programs.map(({name, text}) => ({name, bytes: encoder.encode(text)}));
}

// The file name of a ROM built from programs whose first is named `first`: its name with ".gb" in
// place of its extension ("echo.bf" makes "echo.gb").
export function romName(first) {
    return `${splitExtension(first)[0]}.gb`;
}
