#!/usr/bin/env node
// Times the npm AMF codecs (amf0-ts, amf3-ts) on the corpus of amf_bench and
// prints our throughput over theirs for AMF 0 and AMF 3 encode and decode.
//
//   node bench/amf_vs_npm.js <path to amf_bench> [seconds per case, default 0.5]
//
// The corpus bytes come from `amf_bench --dump-corpus`; both sides decode the very
// same bytes, and each side encodes the same values (the npm encoders' output is
// checked to have the same size as ours, a guard against timing different work).
'use strict';

const path = require('path');
const { execFileSync } = require('child_process');

const npm = path.join(__dirname, '..', 'tools', 'npm', 'node_modules');
const { AMF0 } = require(path.join(npm, 'amf0-ts'));
const { AMF3 } = require(path.join(npm, 'amf3-ts'));

const bench = process.argv[2];
const seconds = Number(process.argv[3] || 0.5);
if (!bench) {
  process.stderr.write('usage: amf_vs_npm.js <amf_bench> [seconds]\n');
  process.exit(2);
}

const corpus = JSON.parse(execFileSync(bench, ['--dump-corpus'], { encoding: 'utf8' }));

// Our values, given the same shape as JS values; keys keep the order of amf_bench.
function whiteboard(segments) {
  const list = [];
  for (let i = 0; i < segments; i++) list.push(['point', i, i * 2, i + 1, (i + 1) * 2]);
  const params = ['paint', list, 0, 3, 0x3366ff, 12, 10.5, 20.25, 640, 480, 'paint12'];
  return ['whiteboard', new Date(1700000000123), 'draw', params];
}
function named(entries) {
  return Object.assign([], entries);
}
const values = {
  connect: named({
    userSecurityToken: 'c2VjcmV0LXRva2VuLTEyMzQ1Njc4OTA',
    externalSystemKey: 'ext-1',
    institutionKey: 'inst-7',
    eventRoomKey: 'room-42',
    displayName: 'Jo Tester',
    browserInfo: 'Phone; OS 17.2',
    userIdentityKey: 'uik-5',
    externalUserId: 'u-1',
    fromTablet: 'false',
    fromPhone: 'true',
    mobileVersionNumber: '1.4.0',
    isDesktopSharingSubscriber: 'false',
    desktopSharingUserClientId: '',
  }),
  wb10: whiteboard(10),
  wb100: whiteboard(100),
  wb1000: whiteboard(1000),
  prefs: named({
    ShowHelpPopupOnConnect: false,
    DontShowIosWarningOnConnect: true,
    SelectedCamera: '1',
    SelectedMic: 0,
  }),
};

function opsPerSecond(fn) {
  fn(); // warm up
  let runs = 0;
  const start = process.hrtime.bigint();
  const budget = BigInt(Math.round(seconds * 1e9));
  let elapsed = 0n;
  do {
    fn();
    runs++;
    elapsed = process.hrtime.bigint() - start;
  } while (elapsed < budget || runs < 3);
  return runs / (Number(elapsed) / 1e9);
}

// Ours, from Google Benchmark's JSON output: operations per second by name.
const ours = {};
const report = JSON.parse(
  execFileSync(bench, ['--benchmark_format=json', `--benchmark_min_time=${seconds}`], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  }),
);
for (const b of report.benchmarks) {
  const ns = b.real_time * ({ ns: 1, us: 1e3, ms: 1e6, s: 1e9 }[b.time_unit] || 1);
  ours[b.name] = 1e9 / ns;
}

const codecs = { amf0: AMF0, amf3: AMF3 };
const rows = [];
const ratios = {};
for (const codecName of ['amf0', 'amf3']) {
  const codec = codecs[codecName];
  for (const [name, value] of Object.entries(values)) {
    const bytes = Array.from(Buffer.from(corpus[name][codecName], 'hex'));
    const theirBytes = codec.stringify(value);
    if (theirBytes.length !== bytes.length) {
      throw new Error(`${codecName}/${name}: npm writes ${theirBytes.length} bytes, we ${bytes.length}`);
    }
    const theirs = {
      encode: opsPerSecond(() => codec.stringify(value)),
      decode: opsPerSecond(() => codec.parse(bytes)),
    };
    for (const op of ['encode', 'decode']) {
      const key = `${codecName}/${op}/${name}`;
      const ratio = ours[key] / theirs[op];
      (ratios[`${codecName} ${op}`] ||= []).push(ratio);
      rows.push([key, bytes.length, ours[key], theirs[op], ratio]);
    }
  }
}

const fmt = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(2)}M` : n >= 1e3 ? `${(n / 1e3).toFixed(1)}k` : n.toFixed(1));
console.log('case                       bytes      ours/s     npm/s    ratio');
for (const [key, size, o, t, r] of rows) {
  console.log(`${key.padEnd(24)} ${String(size).padStart(7)} ${fmt(o).padStart(11)} ${fmt(t).padStart(9)} ${r.toFixed(1).padStart(8)}x`);
}
console.log('\ngeometric mean of ours/npm (goal: at least 20x)');
let allMet = true;
for (const [group, list] of Object.entries(ratios)) {
  const mean = Math.exp(list.reduce((s, r) => s + Math.log(r), 0) / list.length);
  const min = Math.min(...list);
  allMet &&= min >= 20;
  console.log(`${group.padEnd(12)} ${mean.toFixed(1).padStart(8)}x   (lowest ${min.toFixed(1)}x)`);
}
console.log(allMet ? '\nevery case meets the goal' : '\nsome case is below the goal');
