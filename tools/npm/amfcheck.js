#!/usr/bin/env node
// Cross-check of our AMF codec against independent ones (amf0-ts, amf3-ts).
//
// Usage:
//   node amfcheck.js decode <amf0|amf3> [HEX]     decode every value of HEX (or stdin) and
//                                                 print a JSON array of canonical values
//   node amfcheck.js encode <amf0|amf3> [JSON]    encode one canonical value (or stdin) and
//                                                 print the bytes as hex
//   node amfcheck.js encode-prefs [JSON]          encode a preferences record, given as a JSON
//                                                 object of its entries (or a list of [key,
//                                                 value] pairs), in order, as one AMF 3 array
//                                                 with named entries only; print hex
//   node amfcheck.js batch                        read a JSON array of requests on stdin,
//                                                 print a JSON array of results
//
// A batch request is {"op": "decode"|"encode"|"encode-prefs", "codec": "amf0"|"amf3",
// "hex": "...", "value": <canonical>}; its result is {"ok": true, "values": [...]} for a
// decode, {"ok": true, "hex": "..."} for an encode, or {"ok": false, "error": "..."}.
//
// Canonical values (the same form our test builds from its own values):
//   null, true/false, numbers, strings   as in JSON
//   {"undefined": true}                  undefined
//   {"date": <ms since the epoch>}       a date
//   {"array": [...], "assoc": {...}}     an array: the dense part (the indices present,
//                                        from 0 to the highest; a hole is null) and the
//                                        named entries
//   {"object": {...}}                    an anonymous object
// For encoding, "assoc" and "object" may also be lists of [key, value] pairs, which
// keeps their order (a JSON object's key order is not kept by every writer of JSON);
// an array or object may carry "id": "<name>" and a later value
// {"sameAs": "<name>"} stands for the very same JS object, so the encoder writes a
// reference. Object keys come out sorted; JS numbers do not tell integers from
// doubles, so numbers are plain JSON numbers both ways.
//
// Exit status: 0 when every request succeeded, 1 otherwise, 2 on a usage error.
'use strict';

const { AMF0 } = require('amf0-ts');
const { AMF3 } = require('amf3-ts');

const codecs = { amf0: AMF0, amf3: AMF3 };

function isIndexKey(key) {
  return /^(0|[1-9][0-9]*)$/.test(key) && Number(key) < 4294967295;
}

function toCanonical(v) {
  if (v === null) return null;
  if (v === undefined) return { undefined: true };
  if (typeof v === 'boolean' || typeof v === 'string') return v;
  if (typeof v === 'number') {
    if (!Number.isFinite(v)) return { number: String(v) };
    return v;
  }
  if (v instanceof Date) return { date: v.getTime() };
  if (Array.isArray(v)) {
    const dense = [];
    const assoc = {};
    let highest = -1;
    for (const key of Object.keys(v)) {
      if (isIndexKey(key)) highest = Math.max(highest, Number(key));
    }
    for (let i = 0; i <= highest; i++) dense.push(i in v ? toCanonical(v[i]) : null);
    for (const key of Object.keys(v).sort()) {
      if (!isIndexKey(key)) assoc[key] = toCanonical(v[key]);
    }
    return { array: dense, assoc };
  }
  if (typeof v === 'object') {
    if (Array.isArray(v.data) && typeof v.position === 'number') {
      return { bytes: Buffer.from(v.data).toString('hex') };
    }
    const members = {};
    for (const key of Object.keys(v).sort()) members[key] = toCanonical(v[key]);
    return { object: members };
  }
  throw new TypeError(`cannot represent a ${typeof v}`);
}

function entriesOf(members) {
  return Array.isArray(members) ? members : Object.entries(members || {});
}

function fromCanonical(c, ids) {
  if (c === null || typeof c !== 'object') return c;
  if (Array.isArray(c)) throw new TypeError('bare JSON array: use {"array": [...]}');
  if (c.undefined === true) return undefined;
  if ('date' in c) return new Date(c.date);
  if ('sameAs' in c) {
    if (!ids.has(c.sameAs)) throw new TypeError(`unknown id ${c.sameAs}`);
    return ids.get(c.sameAs);
  }
  if ('array' in c) {
    const arr = [];
    if (c.id !== undefined) ids.set(c.id, arr);
    for (const item of c.array) arr.push(fromCanonical(item, ids));
    for (const [k, item] of entriesOf(c.assoc)) arr[k] = fromCanonical(item, ids);
    return arr;
  }
  if ('object' in c) {
    const obj = {};
    if (c.id !== undefined) ids.set(c.id, obj);
    for (const [k, item] of entriesOf(c.object)) obj[k] = fromCanonical(item, ids);
    return obj;
  }
  throw new TypeError(`unknown canonical value ${JSON.stringify(c)}`);
}

function decode(codecName, hex) {
  const codec = codecs[codecName];
  if (!codec) throw new TypeError(`unknown codec ${codecName}`);
  const bytes = Uint8Array.from(Buffer.from(hex.replace(/\s+/g, ''), 'hex'));
  const values = [];
  let position = 0;
  while (position < bytes.length) {
    const [used, value] = codec.parse(bytes, position);
    if (!(used > 0)) throw new RangeError(`no progress at ${position}`);
    values.push(toCanonical(value));
    position += used;
  }
  if (position !== bytes.length) throw new RangeError('read past the end');
  return values;
}

function encode(codecName, canonical) {
  const codec = codecs[codecName];
  if (!codec) throw new TypeError(`unknown codec ${codecName}`);
  return Buffer.from(codec.stringify(fromCanonical(canonical, new Map()))).toString('hex');
}

// The preferences record: an array whose entries are all named, in the given order.
function encodePrefs(entries) {
  if (entries === null || typeof entries !== 'object') {
    throw new TypeError('preferences must be a JSON object or a list of pairs');
  }
  const record = [];
  for (const [key, value] of entriesOf(entries)) {
    if (isIndexKey(key)) throw new TypeError(`index key ${key} in a named record`);
    record[key] = value;
  }
  return Buffer.from(AMF3.stringify(record)).toString('hex');
}

function run(request) {
  try {
    switch (request.op) {
      case 'decode':
        return { ok: true, values: decode(request.codec, request.hex) };
      case 'encode':
        return { ok: true, hex: encode(request.codec, request.value) };
      case 'encode-prefs':
        return { ok: true, hex: encodePrefs(request.value) };
      default:
        return { ok: false, error: `unknown op ${request.op}` };
    }
  } catch (e) {
    return { ok: false, error: String(e && e.message ? e.message : e) };
  }
}

function readStdin() {
  return require('fs').readFileSync(0, 'utf8');
}

function main(argv) {
  const [op, a, b] = argv;
  let result;
  if (op === 'batch') {
    const results = JSON.parse(readStdin()).map(run);
    process.stdout.write(JSON.stringify(results) + '\n');
    return results.every((r) => r.ok) ? 0 : 1;
  } else if (op === 'decode' && a) {
    result = run({ op, codec: a, hex: b !== undefined && b !== '-' ? b : readStdin() });
  } else if (op === 'encode' && a) {
    result = run({ op, codec: a, value: JSON.parse(b !== undefined && b !== '-' ? b : readStdin()) });
  } else if (op === 'encode-prefs') {
    result = run({ op, value: JSON.parse(a !== undefined && a !== '-' ? a : readStdin()) });
  } else {
    process.stderr.write('usage: amfcheck.js decode|encode <amf0|amf3> [DATA] | encode-prefs [JSON] | batch\n');
    return 2;
  }
  if (!result.ok) {
    process.stderr.write(`amfcheck: ${result.error}\n`);
    return 1;
  }
  process.stdout.write((result.values ? JSON.stringify(result.values) : result.hex) + '\n');
  return 0;
}

module.exports = { toCanonical, fromCanonical, decode, encode, encodePrefs };

if (require.main === module) {
  process.exitCode = main(process.argv.slice(2));
}
