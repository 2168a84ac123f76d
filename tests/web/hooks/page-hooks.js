// The test build's additions to the page (morvanta-2015-test.html only, linked in with
// --post-js): what the browser tests read and drive beside what a viewer does. The released page
// carries none of it.
(() => {
  const page = Morvanta;
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');

  page.nextFrame = () => Module._morvanta_next_frame();
  page.audioState = () => page.music.context ? page.music.context.state : 'none';
  page.musicStartSample = () => Math.round(page.music.start * 44100);

  // Frames drawn and skipped in each scene so far.
  page.sceneCounts = () => {
    const counts = new Int32Array(Module.HEAP32.buffer, Module._morvanta_test_scene_counts(), 6);
    return [0, 1, 2].map(scene => ({ drawn: counts[2 * scene], skipped: counts[2 * scene + 1] }));
  };

  // Live and changed cells of each automaton generation recorded with recordLife().
  page.recordLife = () => Module._morvanta_test_record_life();
  page.lifeFigures = () => {
    const at = Module._morvanta_test_life_figures() >> 2;
    const count = Module.HEAP32[at];
    return Array.from({ length: count }, (_, g) => [Module.HEAP32[at + 1 + 2 * g], Module.HEAP32[at + 2 + 2 * g]]);
  };

  // The picture last drawn, 1280 x 720 RGBA, top row first.
  page.readFrame = () => {
    const rowBytes = canvas.width * 4;
    const bottomUp = new Uint8Array(Module.HEAPU8.buffer, Module._morvanta_test_read_screen(), rowBytes * canvas.height);
    const topDown = new Uint8Array(bottomUp.length);
    for (let row = 0; row < canvas.height; ++row)
      topDown.set(bottomUp.subarray((canvas.height - 1 - row) * rowBytes, (canvas.height - row) * rowBytes), row * rowBytes);
    return topDown;
  };

  // Fixed steps: every frame one after the other whatever the time, silently, for comparing
  // pictures. startFixedStep() starts the show over in place of the viewer's start; stepTo(last)
  // then steps up to frame `last` (all of them by default) and resolves once there, true while
  // the show goes on. `wanted(frame)` says whether a frame is drawn or only skipped (a skipped
  // frame still does what later frames depend on, as when the music runs ahead); `onFrame(frame)`
  // is called after each.
  page.startFixedStep = () => {
    screen.hidden = true;
    Module._morvanta_test_start();
    page.state = 'fixed-step';
  };
  page.stepTo = (last = Infinity, { wanted = () => true, onFrame = () => {} } = {}) => new Promise(resolve => {
    // Frames that are not shown need not wait for the display: each task steps frames for a
    // while, then lets the browser breathe.
    function batch() {
      const until = performance.now() + 50;
      let more = true;
      while (more && page.nextFrame() <= last && performance.now() < until) {
        const next = page.nextFrame();
        more = wanted(next) ? Module._morvanta_test_draw_next() : Module._morvanta_test_skip_next();
        onFrame(next);
      }
      if (more && page.nextFrame() <= last)
        setTimeout(batch, 0);
      else
        resolve(more);
    }
    batch();
  });
})();
