'use strict';
// The page's half of the show: the screens around the picture (loading, the poster with its play
// control, messages, the ending), the controls, the music and the clock. The music is the master:
// the frame shown is the one whose sound the listener hears. The C++ side draws (main.cpp).
var Morvanta = (() => {
  const $ = id => document.getElementById(id);
  const canvas = $('canvas');
  const screen = $('screen');
  const controls = $('controls');
  const sampleRate = 44100;
  const touch = matchMedia('(pointer: coarse)').matches;
  const press = touch ? 'Tap' : 'Click';
  let song = null;
  let samplesPerFrame = 0;
  let frames = 0;
  let drawing = false;
  let idleTimer = 0;
  let heldTimer = 0;
  const page = {
    // loading, ready, playing, paused, held (the browser holds the sound back), lost (the WebGL
    // context is gone), ended or failed
    state: 'loading',
    message: '',
    // The audio context (made at the first start), the song's source and volume, and the context
    // time the song starts at.
    music: { context: null, source: null, volume: null, start: 0, muted: false },
  };

  // The screen over the picture: a title, a message, a progress bar while loading, up to two
  // controls. The picture stays visible beneath it, dimmed.
  function show({ title = '', text = '', progress = false, action = null, other = null, kind = '' }) {
    $('title').textContent = title;
    $('title').hidden = !title;
    $('message').textContent = text;
    $('progress').hidden = !progress;
    for (const [button, what] of [[$('action'), action], [$('other'), other]]) {
      button.hidden = !what;
      if (what) {
        button.lastChild.textContent = what.label;
        button.onclick = event => { event.stopPropagation(); what.run(); };
      }
    }
    screen.className = kind;
    screen.hidden = false;
    if (action)
      $('action').focus({ preventScroll: true });
  }

  function hideScreen() {
    screen.hidden = true;
    canvas.focus({ preventScroll: true });
  }

  page.loading = text => show({ title: 'Morvanta 2015', text, progress: true, kind: 'loading' });

  function offerStart() {
    page.state = 'ready';
    show({ title: 'Morvanta 2015', text: `A real-time demo by Team quillon. ${press} to play, with sound.`,
           action: { label: 'Play', run: play }, kind: 'poster' });
  }

  // Browsers let a page make sound only after a gesture: the audio context is made (or resumed)
  // inside the click. The song starts a little ahead, on a whole sample.
  function startMusic() {
    const music = page.music;
    if (!music.context) {
      music.context = new AudioContext({ sampleRate });
      music.context.onstatechange = soundChanged;
      music.volume = music.context.createGain();
      music.volume.connect(music.context.destination);
    }
    const audio = music.context;
    audio.resume();
    const buffer = audio.createBuffer(1, song.length, sampleRate);
    buffer.copyToChannel(song, 0);
    music.source = audio.createBufferSource();
    music.source.buffer = buffer;
    music.source.connect(music.volume);
    music.start = page.musicStartAfter(audio.currentTime);
    readLatency();
    music.source.start(music.start);
  }

  // The browser finds the sample as the time times the rate; where that product is not a whole
  // number (about one time in seven for k / 44100), it plays the song interpolated between its
  // samples, which changes some of them. The next sample whose time gives it back exactly avoids
  // that.
  page.musicStartAfter = now => {
    let sample = Math.ceil((now + 0.1) * sampleRate);
    while ((sample / sampleRate) * sampleRate !== sample)
      ++sample;
    return sample / sampleRate;
  };

  // The song's time the listener hears now: the context's clock runs ahead of the speakers by
  // the time its samples take to reach them (its base and output latencies).
  let latency = 0;
  page.heardTime = () => page.music.context.currentTime - latency - page.music.start;

  // Chromium reads the output latency under the audio graph's lock, and the audio thread drops
  // blocks of the song when it finds the lock taken (read at every frame or every 2 s, the song
  // lost 256-640 samples in each of 3 runs; read once, in none of 3). So it is read when the song
  // is about to start or go on: at the start and at each resume.
  function readLatency() {
    const audio = page.music.context;
    latency = (audio.baseLatency || 0) + (audio.outputLatency || 0);
  }

  function heardFrame() {
    return Math.max(0, Math.floor(page.heardTime() * sampleRate / samplesPerFrame));
  }

  function play() {
    if (Module._morvanta_start() !== 0)
      return;
    startMusic();
    page.state = 'playing';
    hideScreen();
    $('position-bar').style.transform = 'scaleX(0)';
    controlsChanged();
    stirred();
    watchSound();
    draw();
  }

  function draw() {
    if (!drawing) {
      drawing = true;
      requestAnimationFrame(frame);
    }
  }

  function frame() {
    drawing = false;
    if (page.state !== 'playing')
      return;
    const shown = heardFrame();
    const more = Module._morvanta_show_frame(shown);
    $('position-bar').style.transform = `scaleX(${Math.min(1, shown / frames)})`;
    if (more)
      draw();
    else
      end();
  }

  function end() {
    const music = page.music;
    music.source.stop();
    music.source.disconnect();
    // Nothing left to play: the audio graph stops until the next start.
    music.context.suspend();
    page.state = 'ended';
    controls.hidden = true;
    document.body.classList.remove('idle');
    show({ title: 'Morvanta 2015', text: 'by Team quillon. Pictures and music made as you watched, ' +
           'by the demo\'s own code, in your browser.', action: { label: 'Watch again', run: play }, kind: 'ending' });
  }

  // Pausing suspends the audio context, whose clock the picture follows: both stop together and
  // go on together.
  page.pause = () => {
    if (page.state !== 'playing')
      return;
    page.state = 'paused';
    // Once the music has stopped, the picture shows the frame it stopped on.
    page.music.context.suspend().then(() => {
      if (page.state === 'paused')
        Module._morvanta_show_frame(heardFrame());
    });
    controlsChanged();
    show({ text: 'Paused', action: { label: 'Go on', run: page.resume }, kind: 'paused' });
  };

  page.resume = () => {
    if (page.state !== 'paused' && page.state !== 'held')
      return;
    page.state = 'playing';
    readLatency();
    page.music.context.resume();
    hideScreen();
    controlsChanged();
    stirred();
    watchSound();
    draw();
  };

  page.togglePause = () => (page.state === 'playing' ? page.pause() : page.resume());

  page.toggleMute = () => {
    const music = page.music;
    music.muted = !music.muted;
    if (music.volume)
      music.volume.gain.value = music.muted ? 0 : 1;
    controlsChanged();
  };

  // A context that does not run while the show plays (the click did not count as a gesture, the
  // system took the sound away): the picture would stand still with it. The page asks for it
  // again at once, which a page the viewer has used may do; if the sound is still held back a
  // moment later, the viewer is told and offered to go on.
  function soundChanged() {
    const audio = page.music.context;
    if (audio.state === 'running' && page.state === 'held') {
      page.state = 'paused';
      page.resume();
    } else if (audio.state !== 'running' && page.state === 'playing') {
      audio.resume();
      watchSound();
    }
  }

  function watchSound() {
    clearTimeout(heldTimer);
    heldTimer = setTimeout(() => {
      if (page.state === 'playing' && page.music.context.state !== 'running')
        soundHeld();
    }, 600);
  }

  function soundHeld() {
    page.state = 'held';
    document.body.classList.remove('idle');
    show({ title: 'The sound is held back',
           text: `The browser has not let the page play its music, and the pictures wait for it. ${press} to go on.`,
           action: { label: 'Go on', run: goOnWithSound }, kind: 'message' });
  }

  function goOnWithSound() {
    page.music.context.resume().then(() => {
      if (page.state === 'held')
        soundChanged();
    }, () => {});
    watchSound();
  }

  // The browser may take the WebGL context away (a GPU reset, too many pages drawing) and give it
  // back later: the show is made anew then and catches up with the music, which played on.
  canvas.addEventListener('webglcontextlost', event => {
    event.preventDefault();
    if (page.state === 'loading' || page.state === 'failed')
      return;
    Module._morvanta_graphics_lost();
    page.stateBeforeLoss = page.state === 'lost' ? page.stateBeforeLoss : page.state;
    page.state = 'lost';
    show({ title: 'The pictures were lost',
           text: 'The browser took the graphics away; the show goes on as soon as it gives them back.',
           other: { label: 'Reload the page', run: () => location.reload() }, kind: 'message' });
  });

  canvas.addEventListener('webglcontextrestored', () => {
    if (page.state !== 'lost')
      return;
    if (Module._morvanta_graphics_restored(page.stateBeforeLoss === 'ready' ? 1 : 0) !== 0)
      return;
    const before = page.stateBeforeLoss;
    page.state = before;
    if (before === 'playing') {
      hideScreen();
      draw();
    } else if (before === 'ready') {
      offerStart();
    } else if (before === 'paused') {
      page.state = 'playing';
      page.pause();
    } else if (before === 'held') {
      soundHeld();
    } else {
      page.state = 'playing';
      end();
    }
  });

  // The cursor and the controls show while the pointer moves (or after a tap) and hide after two
  // still seconds of the show.
  function stirred() {
    document.body.classList.remove('idle');
    controls.hidden = page.state !== 'playing' && page.state !== 'paused';
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => {
      if (page.state === 'playing' && !controls.contains(document.activeElement))
        document.body.classList.add('idle');
    }, 2000);
  }

  function controlsChanged() {
    const paused = page.state !== 'playing';
    $('pause').setAttribute('aria-label', paused ? 'Play (Space)' : 'Pause (Space)');
    $('pause').classList.toggle('paused', paused);
    $('mute').setAttribute('aria-label', page.music.muted ? 'Sound on (M)' : 'Mute (M)');
    $('mute').classList.toggle('muted', page.music.muted);
  }

  page.toggleFullScreen = () => {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
  };

  // The poster is drawn: it shows, dimmed, while the music is made (seconds on a slow machine),
  // once the browser has painted it.
  page.picturesReady = () => {
    show({ title: 'Morvanta 2015', text: 'Making the music…', progress: true });
    requestAnimationFrame(() => setTimeout(() => Module._morvanta_render_music(), 0));
  };

  page.ready = (samples, perFrame, frameCount) => {
    song = samples;
    samplesPerFrame = perFrame;
    frames = frameCount;
    offerStart();
  };

  page.fail = text => {
    page.state = 'failed';
    page.message = text;
    console.error(text);
    controls.hidden = true;
    show({ title: 'The show cannot play here', text, kind: 'failed' });
  };

  // Keys: Space and Enter press the control on the screen, Space pauses during the show;
  // F full screen; M mute. Keys with Ctrl, Alt or Meta are the browser's (Ctrl+F finds text).
  addEventListener('keydown', event => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat)
      return;
    const key = event.key.toLowerCase();
    if (key === 'f')
      page.toggleFullScreen();
    else if (key === 'm')
      page.toggleMute();
    else if (key === ' ' || key === 'enter') {
      const onButton = event.target instanceof HTMLButtonElement && !event.target.hidden;
      if (onButton)
        return;  // the button presses itself
      if (!screen.hidden && !$('action').hidden)
        $('action').click();
      else if (page.state === 'playing' && key === ' ')
        page.pause();
    } else {
      return;
    }
    event.preventDefault();
    stirred();
  });

  addEventListener('pointermove', stirred);
  // A click on the picture pauses and goes on as in a video player; a tap shows the controls.
  canvas.addEventListener('pointerup', event => {
    if (event.pointerType === 'mouse' && (page.state === 'playing' || page.state === 'paused'))
      page.togglePause();
    stirred();
  });
  screen.addEventListener('click', () => {
    if (!$('action').hidden)
      $('action').click();
  });
  $('pause').onclick = page.togglePause;
  $('mute').onclick = page.toggleMute;
  $('fullscreen').onclick = page.toggleFullScreen;
  $('fullscreen').hidden = !document.fullscreenEnabled;
  addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && page.state === 'held')
      goOnWithSound();
  });
  // Downscaled pictures are filtered smoothly; enlarged ones keep their pixels sharp.
  function sharpness() {
    const scale = Math.min(innerWidth / canvas.width, innerHeight / canvas.height) * devicePixelRatio;
    canvas.classList.toggle('enlarged', scale >= 1);
  }
  addEventListener('resize', sharpness);
  sharpness();
  controlsChanged();
  page.loading('Loading…');
  return page;
})();

var Module = {
  canvas: document.getElementById('canvas'),
  print: text => console.log(text),
  printErr: text => console.error(text),
  onAbort: what => Morvanta.fail('The show stopped: ' + what),
};
