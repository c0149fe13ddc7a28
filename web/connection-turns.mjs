// A connection's answers in turn, for the site's server: each starts once the one before is
// written out, and while more than WAITING_LIMIT requests wait no more of the connection is read.
// So a client that pipelines requests and reads nothing holds one answer and a bounded queue: the
// requests node has read before the hold (at most one read's worth), not all it was sent.

const WAITING_LIMIT = 16;

// The turns of every connection of a server, by its socket.
export function createTurns() {
    return new WeakMap();
}

function connectionOf(turns, socket) {
    let connection = turns.get(socket);
    if (connection === undefined) {
        connection = {waiting: 0, last: Promise.resolve()};
        // Node resumes a connection it paused itself once its writes drain: held again here.
        socket.on('resume', () => connection.waiting > WAITING_LIMIT && socket.pause());
        turns.set(socket, connection);
    }
    return connection;
}

// Runs `answer()` when the answers on `socket` before it are done; what it returns settles once
// its answer is written out, and never rejects.
export function inTurn(turns, socket, answer) {
    const connection = connectionOf(turns, socket);
    connection.waiting += 1;
    if (connection.waiting > WAITING_LIMIT) socket.pause();
    connection.last = connection.last.then(answer).finally(() => {
        connection.waiting -= 1;
        if (connection.waiting === WAITING_LIMIT) socket.resume();
    });
}
