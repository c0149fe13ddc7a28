// The program editor: a tab per program, labelled with its name as the ROM's menu shows it, the
// selected program's name and text, and adding programs (new, examples, files from disk).
// The tabs are the user's own programs, then those the page gave them (the first example, or a
// link's) as long as nothing has changed; the next link replaces the given ones and never the
// user's. Any number of tabs is kept; those a ROM has no room for are marked and named.
import {MENU_NAME_LENGTH, menuName, nameProblem, programsThatFit, takenNames, usableName} from './programs.js';

// `elements`: tabs (a list), linkNote, romNote, name (an input), menuNote, problem, source (a
// textarea), remove. `onChange()` is told of every change to the programs.
export function createEditor(elements, onChange) {
    const editor = {elements, onChange, programs: [], current: 0, givenFrom: 0, givenByLink: false};
    elements.source.addEventListener('input', () => {
        editor.programs[editor.current].text = elements.source.value;
        const hadGiven = editor.givenFrom < editor.programs.length;
        changed(editor);
        if (hadGiven) renderTabs(editor);
    });
    elements.name.addEventListener('input', () => renameCurrent(editor, elements.name.value));
    elements.name.addEventListener('blur', () => render(editor));
    elements.remove.addEventListener('click', () => removeCurrent(editor));
    return editor;
}

// Shows the user's programs `own` and, after them, `offered` ones ([{name, text}], at least one in
// all), each under a usable name; the first given one is selected. `byLink`: a link gave them. A
// program offered that is one of the user's, name and text, is not shown twice: a reload of the page
// that made a link of its own tabs brings back those tabs alone.
export function setPrograms(editor, own, offered = [], byLink = false) {
    const given = offered.filter(({name, text}) => !own.some((mine) => mine.name === name && mine.text === text));
    const taken = takenNames();
    editor.programs = [...own, ...given].map(({name, text}) => ({name: usableName(name, taken), text}));
    editor.givenFrom = own.length;
    editor.givenByLink = byLink && given.length > 0;
    editor.current = given.length > 0 ? own.length : 0;
    render(editor);
}

// The programs that are the user's: all but those given and not changed since.
export function ownPrograms(editor) {
    return editor.programs.slice(0, editor.givenFrom);
}

// Adds a program under `wanted` or, when that is taken or unusable, a name made from it.
export function addProgram(editor, wanted, text) {
    const name = usableName(wanted, takenNames(editor.programs.map((p) => p.name)));
    editor.programs.push({name, text});
    editor.current = editor.programs.length - 1;
    changed(editor);
    render(editor);
}

// Shows program `index` with its text from `start` to `end` (as the textarea counts) selected.
export function selectText(editor, index, start, end) {
    editor.current = index;
    render(editor);
    const {source} = editor.elements;
    // Scrolled to the selection, which neither selecting nor the focus does: the height of the
    // text up to it, measured in the textarea itself, the selection then half-way down.
    const text = source.value;
    source.value = text.slice(0, end);
    const above = source.scrollHeight;
    source.value = text;
    source.scrollTop = above <= source.clientHeight ? 0 : above - source.clientHeight / 2;
    source.setSelectionRange(start, end);
    source.focus();
}

// Every change makes all the tabs the user's; the caller shows it.
function changed(editor) {
    editor.givenFrom = editor.programs.length;
    editor.givenByLink = false;
    editor.onChange();
}

function renameCurrent(editor, name) {
    const others = editor.programs.filter((_, i) => i !== editor.current).map((p) => p.name);
    const problem = nameProblem(name, others);
    editor.elements.problem.textContent = problem;
    if (problem !== '') return;
    editor.programs[editor.current].name = name;
    changed(editor);
    renderTabs(editor);
}

function removeCurrent(editor) {
    if (editor.programs.length === 1) return;
    editor.programs.splice(editor.current, 1);
    editor.current = Math.min(editor.current, editor.programs.length - 1);
    changed(editor);
    render(editor);
}

function render(editor) {
    const {name, source, problem, remove} = editor.elements;
    const program = editor.programs[editor.current];
    name.value = program.name;
    source.value = program.text;
    problem.textContent = '';
    remove.disabled = editor.programs.length === 1;
    renderTabs(editor);
}

function renderTabs(editor) {
    const {tabs, menuNote} = editor.elements;
    const fit = programsThatFit(editor.programs);
    tabs.replaceChildren(
        ...editor.programs.map((program, index) => {
            const tab = document.createElement('button');
            tab.type = 'button';
            tab.className = 'tab';
            tab.classList.toggle('from-link', editor.givenByLink && index >= editor.givenFrom);
            tab.classList.toggle('no-room', index >= fit);
            tab.setAttribute('role', 'tab');
            tab.setAttribute('aria-selected', String(index === editor.current));
            tab.title = program.name;
            tab.textContent = menuName(program.name);
            tab.addEventListener('click', () => {
                editor.current = index;
                render(editor);
            });
            const item = document.createElement('li');
            item.append(tab);
            return item;
        }),
    );
    showSelectedTab(tabs, tabs.children[editor.current].firstChild);
    const name = editor.programs[editor.current].name;
    menuNote.textContent = name.length > MENU_NAME_LENGTH ? `The menu shows "${menuName(name)}".` : '';
    renderNotes(editor, fit);
}

// Scrolls the list of tabs, and nothing around it, to show `tab` when it is out of view.
function showSelectedTab(tabs, tab) {
    const top = tab.offsetTop;
    const bottom = top + tab.offsetHeight;
    if (top < tabs.scrollTop || bottom > tabs.scrollTop + tabs.clientHeight) {
        tabs.scrollTop = top - (tabs.clientHeight - tab.offsetHeight) / 2;
    }
}

function renderNotes(editor, fit) {
    const {programs, givenFrom} = editor;
    const {linkNote, romNote} = editor.elements;
    linkNote.textContent = !editor.givenByLink ? '' : givenFrom === 0 ? 'These programs came from a link.' :
        `The tabs from "${programs[givenFrom].name}" on came from a link; those before it are your own, as you left them.`;
    romNote.textContent = fit === programs.length ? '' :
        `A ROM has room for the first ${fit} of these ${programs.length} programs, by the length of their names: ` +
        `the tabs from "${programs[fit].name}" on are kept here but do not fit in it.`;
}
