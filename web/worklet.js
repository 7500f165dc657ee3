// The tune's sound: the library (quadwave-audio.wasm, compiled by the page and given
// in processorOptions.module) renders 20 ms blocks at the context's rate, which the
// processor hands out 128 frames at a time. After each block it posts the block's
// count, position and scope pictures to the page, when asked to report.
//
// processorOptions: {module, tune (bytes or null), volume, separation, repeats,
//   paused, report}
// Messages in: {tune}, {volume}, {separation}, {paused}, {seek: frame}
// Messages out: {blocks, position, songPosition, row, scope (4 × 32 bytes)} and
//   {error: line}
const kScopeBytes = 128;   // 4 voices × 32 bytes
const kWhyBytes = 256;

function instantiate(module) {
  // A standalone module imports only what it never calls here (exit, growth notices).
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    (imports[from] ??= {})[name] = () => 0;
  }
  const instance = new WebAssembly.Instance(module, imports);
  if (instance.exports._initialize) instance.exports._initialize();
  return instance.exports;
}

class QuadwaveProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.lib = instantiate(o.module);
    this.blockFrames = Math.round(sampleRate / 50);
    this.block = this.lib.malloc(this.blockFrames * 8);
    this.scope = this.lib.malloc(kScopeBytes);
    this.why = this.lib.malloc(kWhyBytes);
    this.left = new Float32Array(this.blockFrames);
    this.right = new Float32Array(this.blockFrames);
    this.used = this.blockFrames;    // frames of the current block handed out
    this.tune = 0;
    this.volume = o.volume ?? 48;
    this.separation = o.separation ?? 100;
    this.repeats = o.repeats ?? -1;
    this.paused = !!o.paused;
    this.report = !!o.report;
    this.blocks = 0;
    this.open(o.tune);
    if (o.seek) this.lib.qw_seek(this.tune, BigInt(o.seek));
    this.port.onmessage = (e) => this.take(e.data);
  }

  take(m) {
    if ('tune' in m) this.open(m.tune);
    if ('volume' in m) { this.volume = m.volume; this.lib.qw_set_volume(this.tune, m.volume); }
    if ('separation' in m) { this.separation = m.separation; this.lib.qw_set_separation(this.tune, m.separation); }
    if ('paused' in m) this.paused = m.paused;
    if ('seek' in m && this.tune) { this.lib.qw_seek(this.tune, BigInt(m.seek)); this.used = this.blockFrames; }
  }

  open(bytes) {
    const lib = this.lib;
    if (this.tune) lib.qw_close(this.tune);
    this.tune = 0;
    this.used = this.blockFrames;
    if (!bytes) return;
    const data = lib.malloc(bytes.length);
    new Uint8Array(lib.memory.buffer).set(bytes, data);
    this.tune = lib.qw_open(data, bytes.length, sampleRate, this.why, kWhyBytes);
    lib.free(data);
    if (!this.tune) {
      // A worklet has no TextDecoder; the library's reasons are plain ASCII.
      const why = new Uint8Array(lib.memory.buffer, this.why, kWhyBytes);
      this.port.postMessage({ error: String.fromCharCode(...why.subarray(0, why.indexOf(0))) });
      return;
    }
    lib.qw_set_volume(this.tune, this.volume);
    lib.qw_set_separation(this.tune, this.separation);
    lib.qw_set_repeats(this.tune, this.repeats);
  }

  renderBlock() {
    const lib = this.lib;
    const frames = lib.qw_render_f32(this.tune, this.block, this.blockFrames);
    const samples = new Float32Array(lib.memory.buffer, this.block, 2 * this.blockFrames);
    for (let i = 0; i < this.blockFrames; ++i) {
      this.left[i] = i < frames ? samples[2 * i] : 0;
      this.right[i] = i < frames ? samples[2 * i + 1] : 0;
    }
    this.used = 0;
    this.blocks += 1;
    if (!this.report) return;
    for (let v = 0; v < 4; ++v) lib.qw_scope(this.tune, v, this.scope + 32 * v);
    this.port.postMessage({
      blocks: this.blocks,
      position: Number(lib.qw_position(this.tune)),
      songPosition: lib.qw_song_position(this.tune),
      row: lib.qw_song_row(this.tune),
      scope: new Uint8Array(lib.memory.buffer, this.scope, kScopeBytes).slice(),
    });
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (!this.tune || this.paused) return true;
    for (let i = 0; i < left.length; ++i) {
      if (this.used === this.blockFrames) this.renderBlock();
      left[i] = this.left[this.used];
      if (right) right[i] = this.right[this.used];
      this.used += 1;
    }
    return true;
  }
}

registerProcessor('quadwave', QuadwaveProcessor);
