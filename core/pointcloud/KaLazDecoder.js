'use strict';
// Decompresses the chunks of a LAZ file with laz-perf on worker threads, one per processor, and writes the
// point records to standard output in the order of the chunks.
// Usage: node KaLazDecoder.js <folder holding the npm package laz-perf> <LAZ file>; the job on standard input.
//
// Job (little-endian): "KLJ2", record length, offset of the chunk size within the prefix, offset of the point
// count within the prefix, bytes of the point count (4 or 8), prefix length (all u32), the prefix (the file's
// header and LASzip record), the number of tasks (u32), then per task: offset and bytes of its compressed
// points in the file, points to decode (u64 each), points per chunk within it (u32).
// Every task is decoded as a small LAZ file of its own (the prefix, a chunk table naming its chunks, its bytes),
// so the decoder never reads beyond the task's bytes: where they end before its points, the task ends short.
//
// Output: "KLZ2" and the record length (u32); then frames of three u32: task, kind, points. Kind 1: that many
// records follow. Kind 2: the task's points were all decoded. Kind 3: its bytes ended after that many points.
// Errors go to standard error with exit code 1.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');

const kJobTag = 'KLJ2';
const kOutputTag = 'KLZ2';
const kRecords = 1;
const kWhole = 2;
const kShort = 3;
// Points a worker sends on at a time.
const kBatchPoints = 65536;
// Points a worker is handed at least at a time (several small tasks together), and groups it holds at most.
const kGroupPoints = 65536;
const kGroupsQueued = 2;
// Points handed out ahead of the task being written, per worker: what waits to be written stays bounded.
const kPointsAheadPerWorker = 4 * kGroupPoints;
const kPointOffsetAt = 96;
const kTableOffsetBytes = 8;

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
    for (let i = 0; i < count; ++i, at += 28) {
        job.tasks.push({
            index: i,
            offset: Number(bytes.readBigUInt64LE(at)),
            bytes: Number(bytes.readBigUInt64LE(at + 8)),
            points: Number(bytes.readBigUInt64LE(at + 16)),
            pointsPerChunk: bytes.readUInt32LE(at + 24),
        });
    }
    if (at !== bytes.length)
        throw new Error('the job is not readable');
    return job;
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

    const threads = Math.max(1, Math.min(os.availableParallelism(), job.tasks.length));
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
    const flush = () => {
        while (nextToWrite < job.tasks.length) {
            const result = results[nextToWrite];
            for (const part of result.parts)
                writeAll(part);
            result.parts = [];
            if (!result.ended)
                return;
            pointsAhead -= weight(job.tasks[nextToWrite]);
            ++nextToWrite;
        }
        finish();
    };

    for (let i = 0; i < threads; ++i) {
        const worker = new Worker(__filename, { workerData: { modules, file, wasm, job } });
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
            if (message.records) {
                result.parts.push(frame(message.task, kRecords, message.points));
                result.parts.push(new Uint8Array(message.records));
            } else {
                result.parts.push(frame(message.task, message.kind, message.points));
                result.ended = true;
            }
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

// The task as a LAZ file in the decoder's memory: the prefix, a chunk table of only its two leading words and
// zeros (laz-perf takes the chunks' byte counts from it but does not use them), the offset of that table, and
// the task's bytes read from the file. Returns its address and size, or 0 when memory runs out.
function loadTask(decoder, job, fd, task, chunks, points) {
    const tableBytes = 16 + 8 * chunks;
    const head = Buffer.alloc(job.prefix.length + tableBytes + kTableOffsetBytes);
    head.set(job.prefix, 0);
    const pointOffset = job.prefix.length + tableBytes;
    head.writeUInt32LE(pointOffset, kPointOffsetAt);
    if (job.countBytes === 8)
        head.writeBigUInt64LE(BigInt(points), job.countAt);
    else
        head.writeUInt32LE(points, job.countAt);
    head.writeUInt32LE(Math.min(task.pointsPerChunk, points), job.chunkSizeAt);
    head.writeUInt32LE(chunks, job.prefix.length + 4);
    head.writeBigInt64LE(BigInt(job.prefix.length), pointOffset);
    const size = head.length + task.bytes;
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
    return { address, size };
}

async function work() {
    const { modules, file, wasm, job } = workerData;
    const lazPerf = require(path.join(modules, 'laz-perf'));
    const fd = fs.openSync(file, 'r');
    const length = job.recordLength;
    let decoder = null;
    let busy = Promise.resolve();

    const run = async (task) => {
        if (!decoder)
            decoder = await createDecoder(lazPerf, wasm);
        // No more chunks than the bytes can begin, nor points than those chunks hold.
        const maxChunks = Math.floor(task.bytes / length) + 1;
        const chunks = Math.min(Math.ceil(task.points / task.pointsPerChunk), maxChunks);
        const points = Math.min(task.points, chunks * task.pointsPerChunk);
        if (points === 0) {
            parentPort.postMessage({ task: task.index, kind: kWhole, points: 0 });
            return;
        }
        const input = loadTask(decoder, job, fd, task, chunks, points);
        const batch = input.address ? decoder._malloc(Math.min(kBatchPoints, points) * length) : 0;
        if (!batch)
            throw new Error(`no memory for a task of ${input.size} bytes`);
        const reader = new decoder.LASZip();
        let decoded = 0;
        let whole = false;
        let filled = 0;
        const send = () => {
            if (filled === 0)
                return;
            const records = decoder.HEAPU8.slice(batch, batch + filled * length).buffer;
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
            whole = true;
        } catch (e) {
            // Thrown by laz-perf when the task's bytes end: the points decoded before are whole.
        }
        send();
        if (whole) {
            reader.delete();
            decoder._free(batch);
            decoder._free(input.address);
        } else {
            decoder = null;
        }
        parentPort.postMessage({ task: task.index, kind: whole ? kWhole : kShort, points: decoded });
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
