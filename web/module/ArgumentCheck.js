// Runs before zorvBuild's main in the node command. Node hands a program its arguments decoded as
// UTF-8, every byte that is no UTF-8 made U+FFFD: a name such as "\xff.gb" would reach the
// compiler as another name, so that an input could not be opened and an output would be written
// under a name nobody gave, over any file of that name. An argument whose bytes do not come back
// from its text is refused before anything is read or written, with status 1.
(function refuseArgumentsNotUtf8() {
    const given = process.argv.slice(2);
    // The bytes as the process got them, where the system shows them (Linux); elsewhere only the
    // text can tell, by the replacement character or a lone surrogate it holds.
    let raw = null;
    try {
        const cmdline = require('fs').readFileSync('/proc/self/cmdline');
        const parts = [];
        for (let start = 0; start < cmdline.length;) {
            const end = cmdline.indexOf(0, start);
            parts.push(cmdline.subarray(start, end < 0 ? cmdline.length : end));
            start = end < 0 ? cmdline.length : end + 1;
        }
        if (parts.length >= given.length) raw = parts.slice(parts.length - given.length);
    } catch (error) {
        raw = null;
    }
    given.forEach((argument, index) => {
        const bytes = Buffer.from(argument, 'utf8');
        const survives = raw !== null
            ? bytes.equals(raw[index])
            : !argument.includes('\ufffd') && bytes.toString('utf8') === argument;
        if (survives) return;
        const shown = Array.from(raw !== null ? raw[index] : bytes, (byte) =>
            byte >= 0x20 && byte <= 0x7e && byte !== 0x5c ? String.fromCharCode(byte)
                                                           : '\\x' + byte.toString(16).toUpperCase().padStart(2, '0')).join('');
        require('fs').writeSync(2, `zorvBuild.js: argument ${index + 1} ("${shown}") is not UTF-8; ` +
                                   'the node command takes UTF-8 names only (the native zorvBuild takes any).\n');
        process.exit(1);
    });
})();
