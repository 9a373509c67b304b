'use strict';
// Decompresses the chunks of a LAZ file with laz-perf on worker threads, one per processor, and writes the
// point records to standard output in the order of the chunks.
// Usage: node KaLazDecoder.js <folder holding the npm package laz-perf> <LAZ file>; the job on standard input.
// KAVEMO_LAZ_WORKERS, when set to a positive number, gives the number of worker threads.
//
// Job (little-endian): "KLJ3", record length, offset of the chunk size within the prefix, offset of the point
// count within the prefix, bytes of the point count (4 or 8), prefix length (all u32), the prefix (the file's
// header and LASzip record), the number of tasks (u32), then per task: offset and bytes of its compressed
// points in the file, points to decode (u64 each), points per chunk within it (u32), the length of its chunk
// table (u32) and that table.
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

const kJobTag = 'KLJ3';
const kOutputTag = 'KLZ3';
const kRecords = 1;
const kWhole = 2;
const kShort = 3;
const kMisfit = 4;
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
    if (bytes.length < 24 || bytes.toString('latin1', 0, 4) !== kJobTag)
        throw new Error('the job is not readable');
    const job = {
        recordLength: bytes.readUInt32LE(4),
        chunkSizeAt: bytes.readUInt32LE(8),
        countAt: bytes.readUInt32LE(12),
        countBytes: bytes.readUInt32LE(16),
    };
    const prefixLength = bytes.readUInt32LE(20);
    let at = 24;
    job.prefix = bytes.subarray(at, at + prefixLength);
    at += prefixLength;
    const count = bytes.readUInt32LE(at);
    at += 4;
    job.tasks = [];
    for (let i = 0; i < count; ++i) {
        const tableLength = bytes.readUInt32LE(at + 28);
        job.tasks.push({
            index: i,
            offset: Number(bytes.readBigUInt64LE(at)),
            bytes: Number(bytes.readBigUInt64LE(at + 8)),
            points: Number(bytes.readBigUInt64LE(at + 16)),
            pointsPerChunk: bytes.readUInt32LE(at + 24),
            table: bytes.subarray(at + 32, at + 32 + tableLength),
        });
        at += 32 + tableLength;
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
    if (task.table.length > 0)
        return { chunks: 0, points: task.points };
    const maxChunks = Math.floor(task.bytes / length) + 1;
    const chunks = Math.min(Math.ceil(task.points / task.pointsPerChunk), maxChunks);
    return { chunks, points: Math.min(task.points, chunks * task.pointsPerChunk) };
}

// The task as a LAZ file in the decoder's memory: the prefix, the chunk table (the task's own, or one of only
// its two leading words and zeros, for chunks of a fixed size: laz-perf takes the chunks' byte counts from it
// but does not use them), the offset of that table, and the task's bytes read from the file; for a checked task
// then the point that closes it. Returns its address and size, or 0 when memory runs out.
function loadTask(decoder, job, fd, task, chunks, points) {
    const checked = task.table.length > 0;
    const table = checked ? task.table : Buffer.alloc(16 + 8 * chunks);
    const head = Buffer.alloc(job.prefix.length + table.length + kTableOffsetBytes);
    head.set(job.prefix, 0);
    head.set(table, job.prefix.length);
    const pointOffset = job.prefix.length + table.length;
    head.writeUInt32LE(pointOffset, kPointOffsetAt);
    const count = checked ? points + 1 : points;
    if (job.countBytes === 8)
        head.writeBigUInt64LE(BigInt(count), job.countAt);
    else
        head.writeUInt32LE(count, job.countAt);
    head.writeUInt32LE(checked ? kVariableChunks : Math.min(task.pointsPerChunk, points), job.chunkSizeAt);
    if (!checked)
        head.writeUInt32LE(chunks, job.prefix.length + 4);
    head.writeBigInt64LE(BigInt(job.prefix.length), pointOffset);
    const tail = checked ? sentinel(job.recordLength) : Buffer.alloc(0);
    const size = head.length + task.bytes + tail.length;
    const address = decoder._malloc(size);
    if (!address)
        return { address: 0, size };
    decoder.HEAPU8.set(head, address);
    let done = 0;
    while (done < task.bytes) {
        const got = fs.readSync(fd, decoder.HEAPU8, address + head.length + done, task.bytes - done,
                                task.offset + done);
        if (got <= 0)
            throw new Error(`the file ends before byte ${task.offset + task.bytes}`);
        done += got;
    }
    decoder.HEAPU8.set(tail, address + head.length + task.bytes);
    return { address, size };
}

async function work() {
    const { modules, file, wasm, job, state, id } = workerData;
    const lazPerf = require(path.join(modules, 'laz-perf'));
    const fd = fs.openSync(file, 'r');
    const length = job.recordLength;
    const closing = sentinel(length).subarray(0, length);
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

    const run = async (task) => {
        if (!decoder)
            decoder = await createDecoder(lazPerf, wasm);
        const { chunks, points } = taskPoints(task, length);
        if (points === 0) {
            parentPort.postMessage({ task: task.index, kind: kWhole, points: 0 });
            return;
        }
        const input = loadTask(decoder, job, fd, task, chunks, points);
        // Room for a batch and for the point that closes a checked task.
        const batch = input.address ? decoder._malloc((Math.min(kBatchPoints, points) + 1) * length) : 0;
        if (!batch)
            throw new Error(`no memory for a task of ${input.size} bytes`);
        const reader = new decoder.LASZip();
        let decoded = 0;
        let kind = kShort;
        let threw = false;
        let filled = 0;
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
            reader.open(input.address, input.size);
            while (decoded + filled < points) {
                reader.getPoint(batch + filled * length);
                if (++filled === kBatchPoints)
                    send();
            }
            if (task.table.length > 0) {
                kind = kMisfit;
                const probe = batch + filled * length;
                reader.getPoint(probe);
                if (closing.equals(decoder.HEAPU8.subarray(probe, probe + length)))
                    kind = kWhole;
            } else {
                kind = kWhole;
            }
        } catch (e) {
            // Thrown by laz-perf when the task's bytes end: the points decoded before are whole.
            threw = true;
            if (kind !== kMisfit)
                kind = kShort;
        }
        send();
        if (threw) {
            decoder = null;
        } else {
            reader.delete();
            decoder._free(batch);
            decoder._free(input.address);
        }
        parentPort.postMessage({ task: task.index, kind, points: decoded });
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
