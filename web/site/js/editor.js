// The program editor: a tab per program, labelled with its name as the ROM's menu shows it, the
// selected program's name and text, and adding programs (new, examples, files from disk).
import {MENU_NAME_LENGTH, menuName, nameProblem, takenNames, usableName} from './programs.js';

// `elements`: tabs (a list), name (an input), menuNote, problem, source (a textarea), remove.
// `onChange()` is told of every change to the programs.
export function createEditor(elements, onChange) {
    const editor = {elements, onChange, programs: [], current: 0};
    elements.source.addEventListener('input', () => {
        editor.programs[editor.current].text = elements.source.value;
        onChange();
    });
    elements.name.addEventListener('input', () => renameCurrent(editor, elements.name.value));
    elements.name.addEventListener('blur', () => render(editor));
    elements.remove.addEventListener('click', () => removeCurrent(editor));
    return editor;
}

// Replaces every program with `programs` ([{name, text}], at least one), each under a usable name.
export function setPrograms(editor, programs) {
    const taken = takenNames();
    editor.programs = programs.map(({name, text}) => ({name: usableName(name, taken), text}));
    editor.current = 0;
    render(editor);
}

// Adds a program under `wanted` or, when that is taken or unusable, a name made from it.
export function addProgram(editor, wanted, text) {
    const name = usableName(wanted, takenNames(editor.programs.map((p) => p.name)));
    editor.programs.push({name, text});
    editor.current = editor.programs.length - 1;
    render(editor);
    editor.onChange();
}

function renameCurrent(editor, name) {
    const others = editor.programs.filter((_, i) => i !== editor.current).map((p) => p.name);
    const problem = nameProblem(name, others);
    editor.elements.problem.textContent = problem;
    if (problem !== '') return;
    editor.programs[editor.current].name = name;
    renderTabs(editor);
    editor.onChange();
}

function removeCurrent(editor) {
    if (editor.programs.length === 1) return;
    editor.programs.splice(editor.current, 1);
    editor.current = Math.min(editor.current, editor.programs.length - 1);
    render(editor);
    editor.onChange();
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
    tabs.replaceChildren(
        ...editor.programs.map((program, index) => {
            const tab = document.createElement('button');
            tab.type = 'button';
            tab.className = 'tab';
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
    const name = editor.programs[editor.current].name;
    menuNote.textContent = name.length > MENU_NAME_LENGTH ? `The menu shows "${menuName(name)}".` : '';
}
