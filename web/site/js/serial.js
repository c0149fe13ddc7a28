// The serial box: what the program sends on the link port, each byte the character of its value.
// The box keeps a bounded tail of it in one text node, so that endless output costs a frame as
// much after an hour as in the first second, and says how much older text it dropped. It follows
// new output until the reader scrolls it up, and again once they scroll back to its end, as a
// terminal does.

export const SERIAL_TAIL = 64 * 1024; // characters the box keeps
// Trimmed in steps of this much, so that the text is not cut on every frame.
const TRIM_STEP = 8 * 1024;
// Scrolled to within this many pixels of the end, the box counts as following.
const FOLLOW_SLACK = 4;
// Bytes turned into characters at once (String.fromCharCode takes them as arguments).
const CHARACTERS_AT_ONCE = 8192;

// `box` the <pre> that shows the text, `notice` the element that says when text was dropped.
export function createSerialView(box, notice) {
    // `top`: the box's scrollTop as last seen, to tell the reader's scrolls up from the rest.
    const view = {box, notice, text: document.createTextNode(''), dropped: 0, following: true, top: 0};
    box.replaceChildren(view.text);
    box.addEventListener('scroll', () => {
        if (box.scrollTop < view.top) view.following = false;
        else if (atEnd(box)) view.following = true;
        view.top = box.scrollTop;
    });
    return view;
}

function atEnd(box) {
    return box.scrollHeight - box.scrollTop - box.clientHeight <= FOLLOW_SLACK;
}

export function clearSerial(view) {
    view.text.data = '';
    view.dropped = 0;
    view.following = true;
    view.top = 0;
    view.notice.hidden = true;
    view.notice.textContent = '';
}

export function appendSerial(view, bytes) {
    for (let start = 0; start < bytes.length; start += CHARACTERS_AT_ONCE) {
        view.text.appendData(String.fromCharCode(...bytes.subarray(start, start + CHARACTERS_AT_ONCE)));
    }
    if (view.text.length > SERIAL_TAIL + TRIM_STEP) dropOldest(view);
    if (view.following) view.box.scrollTop = view.box.scrollHeight;
    view.top = view.box.scrollTop;
}

// Cuts the text to the last SERIAL_TAIL characters, from the start of a line when one starts in
// them; a reader scrolled up keeps the same lines in view.
function dropOldest(view) {
    const {box, text} = view;
    let cut = text.length - SERIAL_TAIL;
    const lineStart = text.data.indexOf('\n', cut - 1) + 1;
    if (lineStart > 0 && lineStart < text.length) cut = lineStart;
    const heightBefore = view.following ? 0 : box.scrollHeight;
    text.deleteData(0, cut);
    view.dropped += cut;
    if (!view.following) box.scrollTop -= heightBefore - box.scrollHeight;
    view.notice.hidden = false;
    view.notice.textContent = `The box keeps the last ${SERIAL_TAIL / 1024} KiB of output: ` +
        `the ${view.dropped.toLocaleString('en')} bytes before it are dropped.`;
}
