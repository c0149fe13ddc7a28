// Where a program's brackets go wrong, worked out as the compiler checks them: of the bytes it reads
// (the text in UTF-8) only "[" and "]" count, and no byte of another character in UTF-8 is either,
// so the text's own "[" and "]" are the ones it sees. The place is told as a person finds it:
// line and column from 1, the column counting characters whatever their bytes, and the index in
// the text as the editor's textarea holds it (each line end one "\n").

// null when the brackets of `text` balance; else {closesNone, open, index, line, column}: the
// first "]" that closes no "[" (closesNone, where the compiler stops), or the first "[" of the
// `open` ones left open at the end.
export function bracketFault(text) {
    const shown = text.replace(/\r\n?/g, '\n');
    const opened = [];
    for (let index = 0; index < shown.length; index += 1) {
        if (shown[index] === '[') {
            opened.push(index);
        } else if (shown[index] === ']') {
            if (opened.length === 0) return {closesNone: true, open: 0, ...place(shown, index)};
            opened.pop();
        }
    }
    return opened.length === 0 ? null : {closesNone: false, open: opened.length, ...place(shown, opened[0])};
}

function place(shown, index) {
    const lineStart = shown.lastIndexOf('\n', index - 1) + 1;
    const line = shown.slice(0, lineStart).split('\n').length;
    // Characters, not UTF-16 units: one emoji is one column.
    const column = [...shown.slice(lineStart, index)].length + 1;
    return {index, line, column};
}

// What is wrong with the brackets of program `name`, where.
function bracketFaultText(name, fault) {
    const what = fault.closesNone ? 'this ] closes no [' :
        fault.open === 1 ? 'this [ is never closed' : `this [ and ${fault.open - 1} more after it are never closed`;
    return `"${name}", line ${fault.line}, column ${fault.column}: ${what}.`;
}

// The program of `programs` ([{name, text}], as built) at whose brackets the compiler stopped, by
// its transcript: {index, fault, text} (text saying what is wrong, where), or null. The compiler
// stops at the first program whose brackets are wrong, and names it.
export function bracketFailure(programs, transcript) {
    for (const [index, {name, text}] of programs.entries()) {
        const fault = bracketFault(text);
        if (fault === null) continue;
        return transcript.includes(`Parse error (file ${name})`) ? {index, fault, text: bracketFaultText(name, fault)} : null;
    }
    return null;
}
