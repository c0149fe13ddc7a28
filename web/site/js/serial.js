// The serial box: what the program sends on the link port, each byte the character of its value.
// The box keeps a bounded tail of it and says how much older text it dropped, so that endless
// output costs a frame as much after an hour as in the first second. The text is held in blocks
// of a few KiB, each ending at a line's end where it can: new output lays out only the last block
// again, and the oldest text goes a block at a time. The box follows new output until the reader
// scrolls it up, and again once they scroll back to its end, as a terminal does.

export const SERIAL_TAIL = 64 * 1024; // characters the box keeps, at least, once it has them
// A block ends at the first line end past this many characters, or at twice as many: a longer
// line goes on in the next row.
const BLOCK = 2048;
// Scrolled to within this many pixels of the end, the box counts as at its end.
const FOLLOW_SLACK = 4;
// Bytes turned into characters at once (String.fromCharCode takes them as arguments).
const CHARACTERS_AT_ONCE = 8192;

// `box` the <pre> that shows the text, `notice` the element that says when text was dropped.
export function createSerialView(box, notice) {
    // `length`: the characters held; `top`: the box's scrollTop as last seen, to tell the
    // reader's scrolls up from the rest.
    const view = {box, notice, length: 0, dropped: 0, following: true, top: 0};
    box.addEventListener('scroll', () => {
        if (box.scrollTop < view.top) view.following = false;
        else if (atEnd(box)) view.following = true;
        view.top = box.scrollTop;
    });
    clearSerial(view);
    return view;
}

function atEnd(box) {
    return box.scrollHeight - box.scrollTop - box.clientHeight <= FOLLOW_SLACK;
}

export function clearSerial(view) {
    view.box.replaceChildren();
    newBlock(view);
    Object.assign(view, {length: 0, dropped: 0, following: true, top: 0});
    view.notice.hidden = true;
    view.notice.textContent = '';
}

function newBlock(view) {
    const block = document.createElement('div');
    block.append(document.createTextNode(''));
    view.box.append(block);
    return block;
}

export function appendSerial(view, bytes) {
    for (let start = 0; start < bytes.length; start += CHARACTERS_AT_ONCE) {
        view.box.lastChild.firstChild.appendData(String.fromCharCode(...bytes.subarray(start, start + CHARACTERS_AT_ONCE)));
        splitLastBlock(view);
    }
    view.length += bytes.length;
    if (view.length - view.box.firstChild.firstChild.length >= SERIAL_TAIL) dropOldest(view);
    if (view.following) view.box.scrollTop = view.box.scrollHeight;
    view.top = view.box.scrollTop;
}

function splitLastBlock(view) {
    for (;;) {
        const text = view.box.lastChild.firstChild;
        if (text.length <= BLOCK) return;
        const lineEnd = text.data.indexOf('\n', BLOCK - 1);
        const end = lineEnd >= 0 && lineEnd < 2 * BLOCK ? lineEnd + 1 : 2 * BLOCK;
        if (end >= text.length && lineEnd < 0) return;
        newBlock(view).replaceChildren(text.splitText(end));
    }
}

// Drops the oldest blocks while the rest hold SERIAL_TAIL characters; a reader scrolled up keeps
// the same lines in view.
function dropOldest(view) {
    const {box} = view;
    const heightBefore = view.following ? 0 : box.scrollHeight;
    while (view.length - box.firstChild.firstChild.length >= SERIAL_TAIL) {
        const length = box.firstChild.firstChild.length;
        box.firstChild.remove();
        view.length -= length;
        view.dropped += length;
    }
    if (!view.following) box.scrollTop -= heightBefore - box.scrollHeight;
    view.notice.hidden = false;
    view.notice.textContent = `The box keeps the last ${SERIAL_TAIL / 1024} KiB of output: ` +
        `the ${view.dropped.toLocaleString('en')} bytes before it are dropped.`;
}
