'use strict';
// Decompresses the chunks of a LAZ file with laz-perf on worker threads, one per processor, and writes the
// point records to standard output in the order of the chunks.
// Usage: node KaLazDecoder.js <folder holding the npm package laz-perf> <LAZ file>; the job on standard input.
// KAVEMO_LAZ_WORKERS, when set to a positive number, gives the number of worker threads.
//
// Job (little-endian): "KLJ4", record length, offset of the chunk size within the prefix, offset of the point
// count within the prefix, bytes of the point count (4 or 8), layers of a layered chunk (0: chunks coded point
// by point), prefix length (all u32), the prefix (the file's header and LASzip record), the number of tasks
// (u32), then per task: offset and bytes of its compressed points in the file, points to decode (u64 each),
// points per chunk within it, its mode, the length of its chunk table (u32 each) and that table.
// Modes: 0 the task is decoded until its points or its bytes end; 1 checked (below); 2 one chunk coded point by
// point whose number of points is not known, at most the task's points: decoded until its bytes end, then the
// count at which it ends exactly where its bytes end is looked for, and only that many points are kept;
// 3 one layered chunk: decoded twice, each layer followed by other filler bytes, and kept up to the first point
// that differs, since no point that the layer's bytes hold depends on what follows them; no more than its points
// per chunk are kept.
// Every task is decoded as a small LAZ file of its own (the prefix, a chunk table naming its chunks, its bytes),
// so the decoder never reads beyond the task's bytes: where they end before its points, the task ends short.
// A task with a chunk table of its own is checked: the table names its chunks and then a chunk of one point
// that the script appends after the task's bytes; that point comes out as written only where the task's chunks
// ended exactly where its bytes end.
//
// Output: "KLZ3" and the record length (u32); then frames of three u32: task, kind, points. Kind 1: that many
// records follow. Kind 2: the task's points were all decoded. Kind 3: its bytes ended after that many points.
// Kind 4: a checked task's points were all decoded, but its chunks did not end where its bytes end.
// Errors go to standard error with exit code 1.
//
// Records waiting to be written, and those on their way to this thread, stay within a budget: a worker whose
// task is not the one being written waits while the budget is spent; the one whose task is being written waits
// only for its own records.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');

const kJobTag = 'KLJ4';
const kOutputTag = 'KLZ3';
const kRecords = 1;
const kWhole = 2;
const kShort = 3;
const kMisfit = 4;
const kChecked = 1;
const kSeek = 2;
const kLayers = 3;
// Counts tried below the points a chunk of unknown count decoded before its bytes ended.
const kSeekTries = 4;
// Filler bytes after each layer, and their two values.
const kFiller = 64;
const kFillers = [0x00, 0xFF];
// Points a worker sends on at a time.
const kBatchPoints = 65536;
// Points a worker is handed at least at a time (several small tasks together), and groups it holds at most.
const kGroupPoints = 65536;
const kGroupsQueued = 2;
// Points handed out ahead of the task being written, per worker.
const kPointsAheadPerWorker = 4 * kGroupPoints;
// Bytes of records sent and not yet written, and batches of the task being written on their way.
const kHeldBudget = 64 << 20;
const kHeadBatches = 2;
// A waiting worker looks again after this many milliseconds at the latest.
const kWaitMs = 100;
// The shared counters: the task being written, the bytes held, then the bytes held of each worker.
const kHead = 0;
const kHeld = 1;
const kOwn = 2;
const kPointOffsetAt = 96;
const kTableOffsetBytes = 8;
const kVariableChunks = 0xFFFFFFFF;
// Bytes the decoder reads after the raw point that begins a chunk.
const kChunkStartBytes = 8;

function writeAll(bytes) {
    let done = 0;
    while (done < bytes.length) {
        try {
            done += fs.writeSync(1, bytes, done, bytes.length - done);
        } catch (e) {
            if (e.code !== 'EAGAIN')
                throw e;
        }
    }
}

function frame(task, kind, points) {
    const bytes = Buffer.alloc(12);
    bytes.writeUInt32LE(task, 0);
    bytes.writeUInt32LE(kind, 4);
    bytes.writeUInt32LE(points, 8);
    return bytes;
}

// The point that closes a checked task: bytes no decoded record is likely to repeat.
function sentinel(length) {
    const bytes = Buffer.alloc(length + kChunkStartBytes);
    for (let i = 0; i < length; ++i)
        bytes[i] = (i * 151 + 89) & 0xFF;
    return bytes;
}

function readJob(bytes) {
    if (bytes.length < 28 || bytes.toString('latin1', 0, 4) !== kJobTag)
        throw new Error('the job is not readable');
    const job = {
        recordLength: bytes.readUInt32LE(4),
        chunkSizeAt: bytes.readUInt32LE(8),
        countAt: bytes.readUInt32LE(12),
        countBytes: bytes.readUInt32LE(16),
        layers: bytes.readUInt32LE(20),
    };
    const prefixLength = bytes.readUInt32LE(24);
    let at = 28;
    job.prefix = bytes.subarray(at, at + prefixLength);
    at += prefixLength;
    const count = bytes.readUInt32LE(at);
    at += 4;
    job.tasks = [];
    for (let i = 0; i < count; ++i) {
        const tableLength = bytes.readUInt32LE(at + 32);
        job.tasks.push({
            index: i,
            offset: Number(bytes.readBigUInt64LE(at)),
            bytes: Number(bytes.readBigUInt64LE(at + 8)),
            points: Number(bytes.readBigUInt64LE(at + 16)),
            pointsPerChunk: bytes.readUInt32LE(at + 24),
            mode: bytes.readUInt32LE(at + 28),
            table: bytes.subarray(at + 36, at + 36 + tableLength),
        });
        at += 36 + tableLength;
    }
    if (at !== bytes.length)
        throw new Error('the job is not readable');
    return job;
}

function workerCount(tasks) {
    const asked = Number.parseInt(process.env.KAVEMO_LAZ_WORKERS || '', 10);
    const processors = asked > 0 ? asked : os.availableParallelism();
    return Math.max(1, Math.min(processors, tasks));
}

function main() {
    const [modules, file] = process.argv.slice(2);
    if (!modules || !file)
        throw new Error('usage: KaLazDecoder.js <node_modules folder> <file.laz>');
    const job = readJob(fs.readFileSync(0));
    const wasmFile = path.join(path.dirname(require.resolve(path.join(modules, 'laz-perf'))), 'laz-perf.wasm');
    const wasm = new WebAssembly.Module(fs.readFileSync(wasmFile));
    const preamble = Buffer.alloc(8);
    preamble.write(kOutputTag, 0, 'latin1');
    preamble.writeUInt32LE(job.recordLength, 4);
    writeAll(preamble);
    if (job.tasks.length === 0)
        return;

    const threads = workerCount(job.tasks.length);
    const state = new Int32Array(new SharedArrayBuffer(4 * (kOwn + threads)));
    const results = job.tasks.map(() => ({ parts: [], ended: false }));
    let nextToSend = 0;
    let nextToWrite = 0;
    // Points of the tasks handed out and not yet written; those of a task that ends with its bytes counted as
    // a group's.
    let pointsAhead = 0;
    const weight = (task) => Math.min(task.points, kGroupPoints);
    const workers = [];

    const finish = () => {
        for (const worker of workers)
            worker.terminate();
    };
    // Each worker is handed groups of consecutive tasks, a few groups ahead, so that it never waits for
    // this thread, which also writes.
    const dispatch = () => {
        for (const worker of workers) {
            while (worker.queued < kGroupsQueued && nextToSend < job.tasks.length
                   && pointsAhead < kPointsAheadPerWorker * threads) {
                const group = [];
                let points = 0;
                while (nextToSend < job.tasks.length && (group.length === 0 || points < kGroupPoints)) {
                    points += weight(job.tasks[nextToSend]);
                    group.push(job.tasks[nextToSend++]);
                }
                pointsAhead += points;
                ++worker.queued;
                worker.postMessage(group);
            }
        }
    };
    const write = (part) => {
        for (const bytes of part.bytes)
            writeAll(bytes);
        if (part.size > 0) {
            Atomics.sub(state, kHeld, part.size);
            Atomics.sub(state, kOwn + part.worker, part.size);
            Atomics.notify(state, kHeld);
        }
    };
    const flush = () => {
        while (nextToWrite < job.tasks.length) {
            const result = results[nextToWrite];
            for (const part of result.parts)
                write(part);
            result.parts = [];
            if (!result.ended)
                return;
            pointsAhead -= weight(job.tasks[nextToWrite]);
            ++nextToWrite;
            Atomics.store(state, kHead, nextToWrite);
            Atomics.notify(state, kHeld);
        }
        finish();
    };

    for (let i = 0; i < threads; ++i) {
        const worker = new Worker(__filename, { workerData: { modules, file, wasm, job, state, id: i } });
        worker.queued = 0;
        worker.on('message', (message) => {
            if (message.error !== undefined) {
                process.stderr.write(`${message.error}\n`);
                process.exitCode = 1;
                finish();
                return;
            }
            if (message.groupDone) {
                --worker.queued;
                dispatch();
                return;
            }
            const result = results[message.task];
            let part;
            if (message.records) {
                part = {
                    bytes: [frame(message.task, kRecords, message.points), new Uint8Array(message.records)],
                    size: message.records.byteLength,
                    worker: i,
                };
            } else {
                part = { bytes: [frame(message.task, message.kind, message.points)], size: 0, worker: i };
                result.ended = true;
            }
            result.parts.push(part);
            if (message.task === nextToWrite) {
                flush();
                dispatch();
            }
        });
        worker.on('error', (e) => {
            process.stderr.write(`${e && e.message ? e.message : e}\n`);
            process.exitCode = 1;
            finish();
        });
        workers.push(worker);
    }
    dispatch();
}

// A laz-perf instance of the worker; a new one after a task that ended short, since that leaves the old one
// in the state of an exception it cannot unwind.
async function createDecoder(lazPerf, wasm) {
    const listeners = ['uncaughtException', 'unhandledRejection'].map((event) => [event, process.listeners(event)]);
    const instance = await lazPerf.createLazPerf({
        print() {},
        printErr() {},
        instantiateWasm(imports, receive) {
            const created = new WebAssembly.Instance(wasm, imports);
            receive(created, wasm);
            return created.exports;
        },
    });
    // The module's own handlers rethrow whatever reaches them; errors are ours to report.
    for (const [event, before] of listeners) {
        for (const listener of process.listeners(event)) {
            if (!before.includes(listener))
                process.removeListener(event, listener);
        }
    }
    return instance;
}

// The points to decode and the chunks they lie in. A checked task decodes its points and then the one point
// appended; another task no more chunks than its bytes can begin, nor points than those chunks hold.
function taskPoints(task, length) {
    if (task.mode === kChecked)
        return { chunks: 0, points: task.points };
    const maxChunks = Math.floor(task.bytes / length) + 1;
    const chunks = Math.min(Math.ceil(task.points / task.pointsPerChunk), maxChunks);
    return { chunks, points: Math.min(task.points, chunks * task.pointsPerChunk) };
}

// The task as a LAZ file in the decoder's memory: the prefix, the chunk table (the task's own, or one of only
// its two leading words and zeros, for chunks of a fixed size: laz-perf takes the chunks' byte counts from it
// but does not use them), the offset of that table, and the body (the task's bytes); then the tail, if any.
// A checked task is closed by the sentinel point. Returns its address and size, or 0 when memory runs out.
function loadFile(decoder, job, body, { table, chunks, chunkSize, count, tail }) {
    const checked = table !== null;
    table = checked ? table : Buffer.alloc(16 + 8 * chunks);
    const head = Buffer.alloc(job.prefix.length + table.length + kTableOffsetBytes);
    head.set(job.prefix, 0);
    head.set(table, job.prefix.length);
    const pointOffset = job.prefix.length + table.length;
    head.writeUInt32LE(pointOffset, kPointOffsetAt);
    if (job.countBytes === 8)
        head.writeBigUInt64LE(BigInt(count), job.countAt);
    else
        head.writeUInt32LE(count, job.countAt);
    head.writeUInt32LE(checked ? kVariableChunks : chunkSize, job.chunkSizeAt);
    if (!checked)
        head.writeUInt32LE(chunks, job.prefix.length + 4);
    head.writeBigInt64LE(BigInt(job.prefix.length), pointOffset);
    const size = head.length + body.length + tail.length;
    const address = decoder._malloc(size);
    if (!address)
        return { address: 0, size };
    decoder.HEAPU8.set(head, address);
    decoder.HEAPU8.set(body, address + head.length);
    decoder.HEAPU8.set(tail, address + head.length + body.length);
    return { address, size };
}

// The task's bytes from the file.
function readBody(fd, task) {
    const body = Buffer.alloc(task.bytes);
    let done = 0;
    while (done < task.bytes) {
        const got = fs.readSync(fd, body, done, task.bytes - done, task.offset + done);
        if (got <= 0)
            throw new Error(`the file ends before byte ${task.offset + task.bytes}`);
        done += got;
    }
    return body;
}

// A layered chunk with filler bytes of one value after each of its layers that holds bytes, their byte counts
// grown to match. Its head: the raw first point, the number of points, the byte count of every layer.
function withFiller(chunk, length, layers, value) {
    const head = length + 4 + 4 * layers;
    let total = head;
    const sizes = [];
    for (let i = 0; i < layers; ++i) {
        const size = chunk.readUInt32LE(length + 4 + 4 * i);
        sizes.push(size);
        total += size + (size > 0 ? kFiller : 0);
    }
    if (chunk.length < head || total - head - kFiller * sizes.filter((n) => n > 0).length !== chunk.length - head)
        return null;
    const out = Buffer.alloc(total, value);
    chunk.copy(out, 0, 0, head);
    let from = head;
    let to = head;
    for (let i = 0; i < layers; ++i) {
        if (sizes[i] === 0)
            continue;
        out.writeUInt32LE(sizes[i] + kFiller, length + 4 + 4 * i);
        chunk.copy(out, to, from, from + sizes[i]);
        from += sizes[i];
        to += sizes[i] + kFiller;
    }
    return out;
}

function samePoint(heap, a, b, length) {
    for (let i = 0; i < length; ++i) {
        if (heap[a + i] !== heap[b + i])
            return false;
    }
    return true;
}

async function work() {
    const { modules, file, wasm, job, state, id } = workerData;
    const lazPerf = require(path.join(modules, 'laz-perf'));
    const fd = fs.openSync(file, 'r');
    const length = job.recordLength;
    const closing = sentinel(length);
    const closingPoint = closing.subarray(0, length);
    const headAllowance = kHeadBatches * kBatchPoints * length;
    let decoder = null;
    let busy = Promise.resolve();

    // Waits until records of the task may be sent, and counts them as held.
    const reserve = (task, bytes) => {
        for (;;) {
            const held = Atomics.load(state, kHeld);
            const own = Atomics.load(state, kOwn + id);
            const allowed = task === Atomics.load(state, kHead) ? own === 0 || own + bytes <= headAllowance
                                                                : held === 0 || held + bytes <= kHeldBudget;
            if (allowed)
                break;
            Atomics.wait(state, kHeld, held, kWaitMs);
        }
        Atomics.add(state, kHeld, bytes);
        Atomics.add(state, kOwn + id, bytes);
    };

    // Decodes points of the files loaded (the first into the batch, the others to compare with it) and sends
    // them on in batches, until the points are done, a file's bytes end (laz-perf throws) or, with more than one
    // file, the files give different points. Returns the points sent and whether all were decoded.
    const decode = (task, files, points, onEnd) => {
        const batch = decoder._malloc((Math.min(kBatchPoints, points) + 2) * length);
        if (!batch)
            throw new Error(`no memory for a task of ${files[0].size} bytes`);
        const probe = batch + (Math.min(kBatchPoints, points) + 1) * length;
        const readers = files.map(() => new decoder.LASZip());
        let decoded = 0;
        let filled = 0;
        let whole = false;
        let threw = false;
        let differ = false;
        // The last point that compared equal was left out already.
        let held = false;
        let endResult;
        const send = () => {
            if (filled === 0)
                return;
            const bytes = filled * length;
            reserve(task.index, bytes);
            const records = decoder.HEAPU8.slice(batch, batch + bytes).buffer;
            parentPort.postMessage({ task: task.index, records, points: filled }, [records]);
            decoded += filled;
            filled = 0;
        };
        try {
            files.forEach((input, i) => readers[i].open(input.address, input.size));
            decoding: while (decoded + filled < points) {
                const slot = batch + filled * length;
                readers[0].getPoint(slot);
                for (let i = 1; i < readers.length; ++i) {
                    readers[i].getPoint(probe);
                    if (!samePoint(decoder.HEAPU8, slot, probe, length)) {
                        differ = true;
                        // The point before may already come from the filler (see the layered mode).
                        if (filled > 0) {
                            --filled;
                            held = true;
                        }
                        break decoding;
                    }
                }
                if (++filled === kBatchPoints)
                    send();
            }
            whole = decoded + filled === points;
            if (whole && onEnd)
                endResult = onEnd(readers[0], batch + filled * length);
        } catch (e) {
            // Thrown by laz-perf when the bytes end: the points decoded before are whole.
            threw = true;
        }
        send();
        if (threw) {
            decoder = null;
        } else {
            for (const reader of readers)
                reader.delete();
            decoder._free(batch);
            for (const input of files)
                decoder._free(input.address);
        }
        return { decoded, whole, endResult, differ: differ || (threw && files.length > 1), held };
    };

    const load = (body, layout) => {
        const input = loadFile(decoder, job, body, layout);
        if (!input.address)
            throw new Error(`no memory for a task of ${input.size} bytes`);
        return input;
    };

    // Whether the chunk of one point count ends exactly where its bytes end: the sentinel point appended after
    // them comes out as written.
    const endsAt = async (body, count) => {
        if (!decoder)
            decoder = await createDecoder(lazPerf, wasm);
        const input = load(body, { table: null, chunks: 2, chunkSize: count, count: count + 1, tail: closing });
        const reader = new decoder.LASZip();
        const point = decoder._malloc(length);
        let fits = false;
        try {
            reader.open(input.address, input.size);
            for (let i = 0; i <= count; ++i)
                reader.getPoint(point);
            fits = closingPoint.equals(decoder.HEAPU8.subarray(point, point + length));
        } catch (e) {
            decoder = null;
            return false;
        }
        reader.delete();
        decoder._free(point);
        decoder._free(input.address);
        return fits;
    };

    const run = async (task) => {
        if (!decoder)
            decoder = await createDecoder(lazPerf, wasm);
        const message = (kind, points) => parentPort.postMessage({ task: task.index, kind, points });
        if (task.mode === kLayers) {
            const body = readBody(fd, task);
            const filled = kFillers.map((value) => withFiller(body, length, job.layers, value));
            if (filled.includes(null) || task.points === 0) {
                message(kShort, 0);
                return;
            }
            const layout = { table: null, chunks: 1, chunkSize: task.points, count: task.points, tail: Buffer.alloc(0) };
            const files = filled.map((chunk) => load(chunk, layout));
            // The point before the first that differs may already come from the filler: the coder's bytes take
            // a point or so to reach its decisions. It is left out as well. No more than pointsPerChunk are kept.
            const { decoded, differ, held } = decode(task, files, task.points);
            const kept = Math.min(task.pointsPerChunk, differ && !held ? Math.max(decoded - 1, 0) : decoded);
            message(kept === task.pointsPerChunk ? kWhole : kShort, kept);
            return;
        }
        if (task.mode === kSeek) {
            const body = readBody(fd, task);
            const layout = { table: null, chunks: 1, chunkSize: task.points, count: task.points, tail: Buffer.alloc(0) };
            const { decoded } = decode(task, [load(body, layout)], task.points);
            // The counts at which the chunk ends where its bytes end, from the most decoded down: the least of
            // the first run of them, since a point decoded from the bytes the coder leaves at its end may follow.
            let found = 0;
            for (let count = decoded; count > 0 && count > decoded - kSeekTries; --count) {
                if (await endsAt(body, count))
                    found = count;
                else if (found > 0)
                    break;
            }
            message(found > 0 ? kWhole : kMisfit, found);
            return;
        }
        const checked = task.mode === kChecked;
        const { chunks, points } = taskPoints(task, length);
        if (points === 0) {
            message(kWhole, 0);
            return;
        }
        const body = readBody(fd, task);
        const input = load(body, {
            table: checked ? task.table : null,
            chunks,
            chunkSize: Math.min(task.pointsPerChunk, points),
            count: checked ? points + 1 : points,
            tail: checked ? closing : Buffer.alloc(0),
        });
        // A checked task: the point after its points must be the sentinel.
        const onEnd = checked ? (reader, probe) => {
            reader.getPoint(probe);
            return closingPoint.equals(decoder.HEAPU8.subarray(probe, probe + length));
        } : null;
        const { decoded, whole, endResult } = decode(task, [input], points, onEnd);
        message(checked ? (whole ? (endResult ? kWhole : kMisfit) : kShort) : whole ? kWhole : kShort, decoded);
    };

    parentPort.on('message', (group) => {
        busy = busy
                   .then(async () => {
                       for (const task of group)
                           await run(task);
                       parentPort.postMessage({ groupDone: true });
                   })
                   .catch((e) => {
                       parentPort.postMessage({ error: `${e && e.message ? e.message : e}` });
                   });
    });
}

if (isMainThread) {
    try {
        main();
    } catch (e) {
        process.stderr.write(`${e && e.message ? e.message : e}\n`);
        process.exitCode = 1;
    }
} else {
    work();
}
