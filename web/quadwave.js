// The page's glue: the screen module (quadwave-screen.js/.wasm) draws the real
// player's screen into memory on the main thread; the library (quadwave-audio.wasm)
// plays the tune in an AudioWorklet (worklet.js). Sets window.quadwave =
// {createPlayer, renderOffline, player}; docs/web.md describes them.
(() => {
  'use strict';
  const base = new URL('.', document.currentScript.src).href;
  const kWidth = 320;
  const kHeight = 240;
  const kFrameMs = 20;            // a frame's share of a second at 50 a second
  const kExactRate = 22050;
  const kHiFiRates = [48000, 44100];
  const kDefaultVolume = 48;
  const kWhyBytes = 256;

  // The desktop's keys as SDL 1.2 names them (app/KeyMap.cpp maps them to buttons).
  const kKeys = {
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, PageUp: 280, PageDown: 281,
    Enter: 13, NumpadEnter: 271, Tab: 9, ' ': 32, '+': 43, '-': 45, '=': 61, NumpadAdd: 270,
    NumpadSubtract: 269, a: 97, b: 98, l: 108, r: 114, x: 120, y: 121,
  };
  const kKeypadFirst = 256;       // SDLK_KP0; the keypad's digits follow it
  const kAltMod = 0x0100;

  function sdlKey(e) {
    if (e.code === 'NumpadEnter' || e.code === 'NumpadAdd' || e.code === 'NumpadSubtract') return kKeys[e.code];
    if (/^Numpad[0-9]$/.test(e.code) && e.key.length > 1) return kKeypadFirst + Number(e.code.slice(6));
    return kKeys[e.key.length === 1 ? e.key.toLowerCase() : e.key];
  }

  // RGB565 to the canvas's RGBA (little-endian words), each channel widened by
  // repeating its top bits.
  const rgba = new Uint32Array(65536);
  for (let p = 0; p < 65536; ++p) {
    const r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    rgba[p] = (0xff000000 | (((b << 3) | (b >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((r << 3) | (r >> 2))) >>> 0;
  }

  // The library, compiled once; instantiated by every worklet, and here for probing.
  const audioModule = fetch(base + 'quadwave-audio.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  let library = null;
  async function lib() {
    if (library) return library;
    const module = await audioModule;
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module)) (imports[from] ??= {})[name] = () => 0;
    library = new WebAssembly.Instance(module, imports).exports;
    if (library._initialize) library._initialize();
    return library;
  }

  // Opens `bytes` at `rate` in the library here: '' when it plays, else why not.
  async function refusal(bytes, rate) {
    const l = await lib();
    const data = l.malloc(bytes.length);
    const why = l.malloc(kWhyBytes);
    new Uint8Array(l.memory.buffer).set(bytes, data);
    const tune = l.qw_open(data, bytes.length, rate, why, kWhyBytes);
    const text = new Uint8Array(l.memory.buffer, why, kWhyBytes);
    const reason = tune ? '' : new TextDecoder().decode(text.subarray(0, text.indexOf(0)));
    l.qw_close(tune);
    l.free(data);
    l.free(why);
    return reason;
  }

  async function isTune(bytes) {
    const l = await lib();
    const data = l.malloc(bytes.length || 1);
    new Uint8Array(l.memory.buffer).set(bytes, data);
    const tagged = l.qw_probe(data, bytes.length) === 1;
    l.free(data);
    return tagged;
  }

  async function addWorklet(context, options) {
    await context.audioWorklet.addModule(base + 'worklet.js');
    return new AudioWorkletNode(context, 'quadwave', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: { module: await audioModule, ...options },
    });
  }

  // Renders `frames` frames of the tune in `bytes` through the worklet in an
  // OfflineAudioContext: interleaved stereo as the library's qw_render_s16 gives it.
  async function renderOffline(bytes, { frames, hifi = true, rate, volume = kDefaultVolume, separation = 100 } = {}) {
    bytes = new Uint8Array(bytes);
    rate = rate ?? (hifi ? kHiFiRates[0] : kExactRate);
    const why = await refusal(bytes, rate);
    if (why) throw new Error(why);
    const context = new OfflineAudioContext(2, frames, rate);
    const node = await addWorklet(context, { tune: bytes, volume, separation, repeats: -1, report: false });
    node.connect(context.destination);
    const rendered = await context.startRendering();
    const left = rendered.getChannelData(0);
    const right = rendered.getChannelData(1);
    const out = new Int16Array(2 * frames);
    for (let i = 0; i < frames; ++i) {
      out[2 * i] = Math.round(left[i] * 32768);
      out[2 * i + 1] = Math.round(right[i] * 32768);
    }
    return out;
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // A player on `canvas`: options {still, seed, tunes (file names under tunes/, the
  // bundled list by default), say (function given each message line)}.
  async function createPlayer(canvas, options = {}) {
    const still = !!options.still;
    const seeded = options.seed !== undefined && options.seed !== null;
    const say = options.say ?? (() => {});
    const screen = await QuadwaveScreen({ locateFile: (path) => base + path });
    const FS = screen.FS;
    const folder = '/tunes';
    FS.mkdir(folder);
    const names = options.tunes ?? JSON.parse(new TextDecoder().decode(await fetchBytes(base + 'tunes/index.json')));
    for (const name of names) FS.writeFile(`${folder}/${name}`, await fetchBytes(base + 'tunes/' + encodeURIComponent(name)));
    const handle = screen._qws_create(still ? 1 : 0, seeded ? 1 : 0, seeded ? Number(options.seed) >>> 0 : 0);

    canvas.width = kWidth;
    canvas.height = kHeight;
    const context2d = canvas.getContext('2d');
    const image = context2d.createImageData(kWidth, kHeight);
    const imageWords = new Uint32Array(image.data.buffer);

    const state = {
      tune: null, tuneIndex: -1, position: 0, songPosition: 0, row: 0, volume: kDefaultVolume, hifi: true,
      separation: 100, playing: false, started: false, rate: 0, framesDrawn: 0, blocksPlayed: 0,
    };
    let audio = null;        // {context, node} once started
    let tuneChanges = 0;     // the screen's count of tune changes the worklet has had
    let sentVolume = kDefaultVolume;
    let paused = false;
    let sampleRate = 0;      // the running context's rate

    function drainMessages() {
      for (let p; (p = screen._qws_message(handle)); ) say(screen.UTF8ToString(p));
    }

    function menuNames() {
      const list = [];
      for (let i = 0; i < screen._qws_menu_count(handle); ++i) list.push(screen.UTF8ToString(screen._qws_menu_name(handle, i)));
      return list;
    }

    function currentTuneBytes() {
      const p = screen._qws_tune_bytes(handle);
      return p ? screen.HEAPU8.slice(p, p + screen._qws_tune_size(handle)) : null;
    }

    // After each frame: what the screen started, stopped or set goes to the worklet.
    function syncAudio(selectedBefore) {
      const changes = screen._qws_tune_changes(handle);
      if (changes !== tuneChanges) {
        tuneChanges = changes;
        const bytes = currentTuneBytes();
        state.tuneIndex = bytes ? selectedBefore : -1;
        state.tune = bytes ? menuNames()[selectedBefore] : null;
        state.position = 0;
        if (audio) audio.node.port.postMessage({ tune: bytes });
      }
      const volume = screen._qws_wanted_volume(handle);
      if (volume !== sentVolume) {
        sentVolume = volume;
        if (audio) audio.node.port.postMessage({ volume });
      }
    }

    function draw() {
      const pixels = new Uint16Array(screen.HEAPU8.buffer, screen._qws_pixels(handle), kWidth * kHeight);
      for (let i = 0; i < pixels.length; ++i) imageWords[i] = rgba[pixels[i]];
      context2d.putImageData(image, 0, 0);
    }

    let frameCost = 0;       // main-thread ms of all frames so far
    function frame() {
      const t0 = performance.now();
      const selectedBefore = screen._qws_selected(handle);
      screen._qws_frame(handle);
      drainMessages();
      syncAudio(selectedBefore);
      state.volume = screen._qws_volume(handle);
      draw();
      state.framesDrawn += 1;
      frameCost += performance.now() - t0;
    }

    // Frames are due every 20 ms; a late one makes the next wait less, and after a
    // stall of more than a frame the next simply comes, with no burst catching up.
    let due = 0;
    function tick(now) {
      requestAnimationFrame(tick);
      if (due === 0) due = now;
      if (now + 1 < due) return;
      frame();
      due += kFrameMs;
      if (now - due > kFrameMs) due = now;
    }

    function onWorklet(e) {
      const m = e.data;
      if (m.error) { say(`${state.tune ?? 'tune'}: ${m.error}`); return; }
      state.blocksPlayed += 1;
      state.position = m.position;
      state.songPosition = m.songPosition;
      state.row = m.row;
      screen.HEAPU8.set(m.scope, screen._qws_scope_buffer(handle));
      screen._qws_scope_posted(handle);
    }

    async function contextRate(hifi) {
      if (!hifi) return kExactRate;
      const bytes = currentTuneBytes() ?? FS.readFile(`${folder}/${names[0]}`);
      const probe = new AudioContext();
      const rate = probe.sampleRate;
      await probe.close();
      // The context's own rate, where the library takes it; else the library's own.
      if (kHiFiRates.includes(rate) && !(await refusal(bytes, rate))) return rate;
      return kHiFiRates[0];
    }

    // The audio context starts at the first gesture; a change of mode starts a new
    // one at the new rate, from the same block of the tune.
    let starting = null;
    async function startAudio(seekBlocks = 0) {
      const rate = await contextRate(state.hifi);
      const context = new AudioContext({ sampleRate: rate });
      const node = await addWorklet(context, {
        tune: currentTuneBytes(), volume: sentVolume, separation: state.separation, repeats: -1, paused,
        report: true, seek: seekBlocks * Math.round(rate / 50),
      });
      node.port.onmessage = onWorklet;
      node.connect(context.destination);
      tuneChanges = screen._qws_tune_changes(handle);
      audio = { context, node };
      sampleRate = rate;
      state.rate = rate;
      state.started = true;
      state.playing = !paused;
      await context.resume();
    }

    const player = {
      canvas,
      // Starts the sound; what the page's first gesture calls.
      start() {
        if (still) return Promise.resolve();
        starting ??= startAudio();
        return starting;
      },
      play() {
        paused = false;
        state.playing = state.started;
        if (audio) audio.node.port.postMessage({ paused });
        return player.start();
      },
      pause() {
        paused = true;
        state.playing = false;
        if (audio) audio.node.port.postMessage({ paused });
      },
      toggle() { return paused ? player.play() : player.pause(); },
      // Frame `frame` of the playing tune at the context's rate.
      seek(frameNumber) {
        if (audio) audio.node.port.postMessage({ seek: Math.max(0, Math.floor(frameNumber)) });
      },
      setVolume(volume) {
        screen._qws_set_volume(handle, Math.round(volume));
        state.volume = screen._qws_volume(handle);
        syncAudio(screen._qws_selected(handle));
      },
      setSeparation(percent) {
        state.separation = Math.min(100, Math.max(0, Math.round(percent)));
        if (audio) audio.node.port.postMessage({ separation: state.separation });
      },
      async setHifi(hifi) {
        if (state.hifi === !!hifi) return;
        state.hifi = !!hifi;
        if (!audio) return;
        const blocks = Math.floor(state.position / Math.round(sampleRate / 50));
        const old = audio;
        audio = null;
        await old.context.close();
        starting = startAudio(blocks);
        await starting;
      },
      next() { screen._qws_skip(handle, 1); },
      previous() { screen._qws_skip(handle, -1); },
      // A key of the desktop's, by its KeyboardEvent; false when it is none of them.
      key(e, down) {
        const sym = sdlKey(e);
        if (sym === undefined) return false;
        screen._qws_key(handle, sym, e.altKey ? kAltMod : 0, down ? 1 : 0);
        return true;
      },
      // True for the desktop's keys, which the page takes for itself.
      handles(e) { return sdlKey(e) !== undefined; },
      // A click or tap at canvas line `line` (0..239).
      touch(line) { return screen._qws_touch(handle, Math.floor(line)) === 1; },
      // Adds files ({name, bytes}) to the menu; tunes only, each refused one said.
      // With `play`, the first added tune in the menu's order plays (from the next
      // frame). Resolves to the file names added.
      async add(files, { play = true } = {}) {
        const added = [];
        for (const file of files) {
          const bytes = new Uint8Array(file.bytes);
          if (!(await isTune(bytes))) {
            say(`${file.name}: not a tune (no KVXA, V.2 or V.3 layout tag); the menu is unchanged`);
            continue;
          }
          let name = file.name.replace(/^\.+/, '');
          const dot = name.lastIndexOf('.');
          const stem = dot > 0 ? name.slice(0, dot) : name;
          const extension = dot > 0 ? name.slice(dot) : '';
          // The same file again is the entry it already has; another of the same
          // name gets a number.
          const same = (path) => { const old = FS.readFile(path); return old.length === bytes.length && old.every((v, i) => v === bytes[i]); };
          for (let n = 2; FS.analyzePath(`${folder}/${name}`).exists && !same(`${folder}/${name}`); ++n) {
            name = `${stem} (${n})${extension}`;
          }
          FS.writeFile(`${folder}/${name}`, bytes);
          added.push(name);
        }
        if (added.length === 0) return added;
        screen._qws_rescan(handle);
        if (play) {
          // The first of them in the menu's order.
          const shown = new Set(added.map((name) => (name.lastIndexOf('.') > 0 ? name.slice(0, name.lastIndexOf('.')) : name)));
          const entry = menuNames().findIndex((name) => shown.has(name));
          if (entry >= 0) screen._qws_play_entry(handle, entry);
        }
        return added;
      },
      // Adds one tune from its bytes and plays it; resolves to its file name, or to
      // null when it is not a tune (said on the message line).
      async load(bytes, name = 'tune.mod') {
        const [added = null] = await player.add([{ name, bytes }]);
        return added;
      },
      // Draws `n` more frames (still mode), resolving once they are in the canvas.
      async step(n = 1) {
        for (let i = 0; i < n; ++i) frame();
      },
      menu: menuNames,
      // The main thread's mean cost of a frame so far, in ms.
      frameMs() { return state.framesDrawn ? frameCost / state.framesDrawn : 0; },
      state() { return { ...state, menu: menuNames(), selected: screen._qws_selected(handle) }; },
    };
    draw();
    if (!still) requestAnimationFrame(tick);
    return player;
  }

  window.quadwave = { createPlayer, renderOffline, player: null, fetchBytes };
})();
