'use strict';
// laz-perf decoding a whole LAZ file on one thread, as the package offers it (its LASZip reader, point by
// point): the peer of the LAZ import in bench_pointcloud. Exit code 0 when every point was decoded.
// Usage: node LazPerfAlone.js <folder holding the npm package laz-perf> <LAZ file>

const fs = require('fs');
const path = require('path');

async function main() {
    const [modules, file] = process.argv.slice(2);
    const { createLazPerf } = require(path.join(modules, 'laz-perf'));
    const lazPerf = await createLazPerf();
    const bytes = fs.readFileSync(file);
    const input = lazPerf._malloc(bytes.length);
    lazPerf.HEAPU8.set(bytes, input);
    const reader = new lazPerf.LASZip();
    reader.open(input, bytes.length);
    const count = reader.getCount();
    const point = lazPerf._malloc(reader.getPointLength());
    for (let i = 0; i < count; ++i)
        reader.getPoint(point);
    reader.delete();
}

main().catch((e) => {
    process.stderr.write(`${e && e.message ? e.message : e}\n`);
    process.exitCode = 1;
});
