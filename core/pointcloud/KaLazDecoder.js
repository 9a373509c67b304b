'use strict';
// Decompresses the point records of a LAZ file with laz-perf and writes them to standard output: first
// "KLZ1", the record length (32-bit) and the number of points (64-bit), little-endian, then the records.
// Errors go to standard error with exit code 1.
// Usage: node KaLazDecoder.js <folder holding the npm package laz-perf> <LAZ file>

const fs = require('fs');
const path = require('path');

const kBatchPoints = 8192;
const kReadPiece = 1 << 24;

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

// Copies the whole file into the module's memory; returns its address.
function loadFile(lazPerf, file) {
    const size = fs.statSync(file).size;
    const address = lazPerf._malloc(size);
    if (!address)
        throw new Error(`no memory for a file of ${size} bytes`);
    const fd = fs.openSync(file, 'r');
    try {
        let done = 0;
        while (done < size) {
            const got = fs.readSync(fd, lazPerf.HEAPU8, address + done, Math.min(size - done, kReadPiece), done);
            if (got <= 0)
                throw new Error('the file ended early');
            done += got;
        }
    } finally {
        fs.closeSync(fd);
    }
    return { address, size };
}

async function main() {
    const [modules, file] = process.argv.slice(2);
    if (!modules || !file)
        throw new Error('usage: KaLazDecoder.js <node_modules folder> <file.laz>');
    const { createLazPerf } = require(path.join(modules, 'laz-perf'));
    const lazPerf = await createLazPerf();
    const input = loadFile(lazPerf, file);
    const reader = new lazPerf.LASZip();
    try {
        reader.open(input.address, input.size);
        const count = reader.getCount();
        const length = reader.getPointLength();
        const preamble = Buffer.alloc(16);
        preamble.write('KLZ1', 0, 'latin1');
        preamble.writeUInt32LE(length, 4);
        preamble.writeBigUInt64LE(BigInt(count), 8);
        writeAll(preamble);
        const batch = lazPerf._malloc(kBatchPoints * length);
        for (let first = 0; first < count; first += kBatchPoints) {
            const n = Math.min(kBatchPoints, count - first);
            for (let i = 0; i < n; ++i)
                reader.getPoint(batch + i * length);
            // The module's memory may have been replaced when it grew.
            writeAll(lazPerf.HEAPU8.subarray(batch, batch + n * length));
        }
        lazPerf._free(batch);
    } finally {
        reader.delete();
        lazPerf._free(input.address);
    }
}

main().catch((e) => {
    process.stderr.write(`${e && e.message ? e.message : e}\n`);
    process.exitCode = 1;
});
