// The editor's programs kept in the browser's local storage, so that a reload brings them back.
// Storage may be switched off or full: then nothing is kept, savePrograms says so, and the page
// works on without it.
import {programsFromJson} from './share.js';

const KEY = 'zorv.programs';

// Whether `programs` are kept.
export function savePrograms(programs) {
    try {
        localStorage.setItem(KEY, JSON.stringify(programs.map(({name, text}) => ({name, text}))));
        return true;
    } catch {
        return false;
    }
}

// The programs saved last, however many, or null when there are none (or what is there is not
// programs).
export function savedPrograms() {
    try {
        const saved = localStorage.getItem(KEY);
        return saved === null ? null : programsFromJson(JSON.parse(saved));
    } catch {
        return null;
    }
}
