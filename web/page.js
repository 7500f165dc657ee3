// The page itself: its player, its control bar, the keys, clicks and taps, files
// opened or dropped, and the address's options (?seed=S, ?still, ?tune=URL).
(async () => {
  'use strict';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const $ = (id) => document.getElementById(id);
  const say = (line) => { message.textContent = line; };
  const still = params.has('still');

  const player = await quadwave.createPlayer(canvas, {
    still, seed: params.has('seed') ? Number(params.get('seed')) : undefined, say,
  });
  quadwave.player = player;

  // Whole multiples of the screen where the window holds them, else a fraction.
  function fit() {
    const room = Math.min(innerWidth / 320, (innerHeight - $('bar').offsetHeight - message.offsetHeight - 8) / 240);
    const scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.25);
    canvas.style.width = `${320 * scale}px`;
    canvas.style.height = `${240 * scale}px`;
  }
  addEventListener('resize', fit);
  fit();
  if (still) { say(''); return; }

  // The first gesture starts the sound.
  let started = false;
  function gesture() {
    if (started) return;
    started = true;
    if (message.textContent === 'click or press a key to start') say('');
    player.start().catch((e) => say(`no sound: ${e.message}`));
  }

  addEventListener('keydown', (e) => {
    gesture();
    // One press is one press, as on the desktop, however long the key is held.
    if (e.repeat) {
      if (player.handles(e)) e.preventDefault();
      return;
    }
    if (e.target instanceof HTMLInputElement && e.target.type === 'range') return;
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen(); else canvas.requestFullscreen?.();
      return;
    }
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    if (player.key(e, true)) e.preventDefault();
  });
  addEventListener('keyup', (e) => { if (player.key(e, false)) e.preventDefault(); });
  addEventListener('pointerdown', gesture);

  canvas.addEventListener('pointerdown', (e) => {
    const box = canvas.getBoundingClientRect();
    player.touch(((e.clientY - box.top) / box.height) * 240);
  });

  $('play').addEventListener('click', () => {
    if (started) player.toggle(); else gesture();
  });
  $('previous').addEventListener('click', () => player.previous());
  $('next').addEventListener('click', () => player.next());
  $('volume').addEventListener('input', (e) => player.setVolume(Number(e.target.value)));
  $('separation').addEventListener('input', (e) => player.setSeparation(Number(e.target.value)));
  $('hifi').addEventListener('change', (e) => player.setHifi(e.target.checked));
  // The slider follows the volume keys too.
  setInterval(() => {
    const volume = player.state().volume;
    if (Number($('volume').value) !== volume && document.activeElement !== $('volume')) $('volume').value = volume;
  }, 250);

  async function addFiles(list) {
    const files = await Promise.all([...list].map(async (f) => ({ name: f.name, bytes: await f.arrayBuffer() })));
    await player.add(files);
  }
  $('open').addEventListener('click', () => $('files').click());
  $('files').addEventListener('change', async (e) => {
    await addFiles(e.target.files);
    e.target.value = '';
  });
  addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    gesture();
    addFiles(e.dataTransfer.files);
  });

  // ?tune=URL, of this page's own site, loads and plays one tune.
  if (params.has('tune')) {
    const url = new URL(params.get('tune'), location.href);
    if (url.origin !== location.origin) {
      say(`${url.href}: only tunes from this site (${location.origin}) can be given by link`);
    } else {
      try {
        const name = decodeURIComponent(url.pathname.split('/').pop()) || 'tune';
        await player.add([{ name, bytes: await quadwave.fetchBytes(url.href) }]);
      } catch (e) {
        say(e.message);
      }
    }
  }
})();
