// Saved fields on the page: the same .granulix files as the window's. The module makes the state image
// and the header and checks everything it reads; the zlib stream between them is packed and unpacked
// with the browser's own CompressionStream and DecompressionStream ('deflate' is the zlib format).

async function allBytes(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function joined(parts, length) {
  const whole = new Uint8Array(length);
  let at = 0;
  for (const part of parts) {
    const taken = part.subarray(0, Math.min(part.length, length - at));
    whole.set(taken, at);
    at += taken.length;
    if (at === length) break;
  }
  return whole;
}

// A copy of `length` bytes of the module's memory at `address`.
function moduleBytes(module, address, length) {
  return module.HEAPU8.slice(address, address + length);
}

// The field as it is now, or the game's recording so far, as the bytes of a file (.granulix, or
// .granulix-zaznam). What it holds is taken at once; only the packing waits.
async function packedFileBytes(module, recording) {
  const address = recording ? module._granulix_save_recording() : module._granulix_save_state();
  const payload = moduleBytes(module, address, module._granulix_outbox_length());
  const packed = await allBytes(new Blob([payload]).stream().pipeThrough(new CompressionStream('deflate')));
  const header = moduleBytes(
    module,
    module._granulix_field_header(payload.length, packed.length, recording ? 1 : 0),
    module._granulix_outbox_length(),
  );
  return joined([header, packed], header.length + packed.length);
}
export const fieldFileBytes = (module) => packedFileBytes(module, false);
export const recordingFileBytes = (module) => packedFileBytes(module, true);

// Unpacks the zlib stream `packed` to at most `limit` + 1 bytes (one more than it should give, so that a
// stream that goes on is told from one that ends); { bytes } or { fault }.
export async function unpackAtMost(packed, limit, texts) {
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
  const parts = [];
  let length = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      if (length > limit) {
        reader.cancel().catch(() => {});
        break;
      }
    }
  } catch (error) {
    // The browser tells what went wrong only in English words of its own (Chromium's, and node's).
    const said = String(error && error.message);
    if (/truncat|unexpected end/i.test(said)) return { fault: texts.packedCutShort };
    if (/junk|after end/i.test(said)) return { fault: texts.packedFollowed };
    return { fault: texts.packedDamaged };
  }
  return { bytes: joined(parts, Math.min(length, limit + 1)) };
}

function reported(module, fault) {
  return fault === 0 ? null : module.UTF8ToString(fault);
}

// The whole message of the file `name` that cannot be opened, or saved, for `fault`, as the window
// words it.
export function cannotOpenText(module, name, fault) {
  return module.ccall('granulix_cannot_open', 'string', ['string', 'string'], [String(name ?? ''), fault]);
}
export function cannotSaveText(module, name, fault) {
  return module.ccall('granulix_cannot_save', 'string', ['string', 'string'], [String(name ?? ''), fault]);
}

// The faults of a browser that lacks what the files need, in the page's own words.
export const kCannotPack = 'prohlížeč neumí data komprimovat (chybí CompressionStream)';
export const kCannotUnpack = 'prohlížeč neumí data rozbalit (chybí DecompressionStream)';
const kCannotRead = 'soubor nejde přečíst';

// Opens the file `file` (a File or Blob with a name) in place of the field, as an action to undo. Null
// when it is open, else the whole message of what is wrong with it; a bad file changes nothing.
export async function openFieldFile(module, file, texts) {
  const named = (fault) => cannotOpenText(module, file.name, fault);
  let fault = reported(module, module._granulix_file_size_fault(file.size));
  if (fault !== null) return named(fault);
  if (typeof DecompressionStream !== 'function') return named(kCannotUnpack);
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch {
    return named(kCannotRead);
  }
  const inbox = module._granulix_inbox(bytes.length);
  if (inbox === 0) return named(texts.noMemory);
  module.HEAPU8.set(bytes, inbox);
  fault = reported(module, module._granulix_open_header());
  if (fault !== null) return named(fault);
  const stateLength = module._granulix_state_length();
  const unpacked = await unpackAtMost(bytes.subarray(module._granulix_header_bytes()), stateLength, texts);
  if (unpacked.fault) return named(unpacked.fault);
  const stateInbox = module._granulix_inbox(unpacked.bytes.length);
  if (stateInbox === 0) return named(texts.noMemory);
  module.HEAPU8.set(unpacked.bytes, stateInbox);
  fault = reported(module, module._granulix_open_state());
  return fault === null ? null : named(fault);
}
