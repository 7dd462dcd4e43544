// Clicking without a mouse on the page: the way of clicking (the mouse, the
// program's keyboard mode, or one switch at a speed), chosen in the bar and
// kept in the browser for the next visit; and, since a page cannot move the
// user's pointer, a pointer drawn over the canvas (never into the frame) where
// the program placed it, with the sweeping line while one switch scans.
'use strict';

(function () {
  const KEY = 'pembol.input';
  const CHOICES = [
    ['mouse', 'Mouse or touch'],
    ['keyboard', 'Keyboard: arrows, Space, Enter'],
    ['scan-slow', 'One switch, slow'],
    ['scan-medium', 'One switch, medium'],
    ['scan-fast', 'One switch, fast'],
  ];

  function stored() {
    let value = null;
    try { value = window.localStorage.getItem(KEY); } catch (ignored) { /* no storage: the mouse */ }
    return CHOICES.some(function (c) { return c[0] === value; }) ? value : 'mouse';
  }
  let choice = stored();

  const select = document.createElement('select');
  select.id = 'input';
  select.title = 'How to click: with the mouse or a finger; with the keyboard (the arrows move the pointer, ' +
    'Space clicks, Enter is the right button); or with one switch (any key or a tap stops the sweeping line, ' +
    'twice, and the third press clicks)';
  for (const [value, label] of CHOICES) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = label;
    select.appendChild(option);
  }
  select.value = choice;
  const bar = document.getElementById('bar');
  bar.insertBefore(select, document.getElementById('status'));

  const listeners = [];
  select.addEventListener('change', function () {
    choice = select.value;
    try { window.localStorage.setItem(KEY, choice); } catch (ignored) { /* kept for this visit only */ }
    select.blur();  // the keys are the program's again
    for (const listener of listeners) listener(choice);
    draw();
  });

  // The drawn pointer and the sweeping line, over the canvas.
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const mark = document.createElement('div');
  mark.id = 'pointer';
  mark.hidden = true;
  const line = document.createElement('div');
  line.id = 'sweep';
  line.hidden = true;
  stage.appendChild(line);
  stage.appendChild(mark);

  let at = { x: 320, y: 240 };
  let shown = false;    // the program shows its pointer
  let phase = -1;       // the scanning phase (the protocol's scanPhases), -1 off
  const ACROSS = 0;
  const ON_POINT = 2;

  function keyboardMode() { return choice !== 'mouse'; }

  function draw() {
    const on = keyboardMode() && shown;
    mark.hidden = !on;
    line.hidden = !on || phase < 0 || phase === ON_POINT;
    if (!on) return;
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    const x = canvas.offsetLeft + (at.x + 0.5) * w / 640;
    const y = canvas.offsetTop + (at.y + 0.5) * h / 480;
    mark.style.left = x + 'px';
    mark.style.top = y + 'px';
    mark.classList.toggle('still', phase === ON_POINT);
    if (line.hidden) return;
    // Across, a line from top to bottom moves sideways; then one from side to side moves up and down.
    if (phase === ACROSS) {
      line.style.left = x + 'px';
      line.style.top = canvas.offsetTop + 'px';
      line.style.width = '';
      line.style.height = h + 'px';
      line.className = 'across';
    } else {
      line.style.left = canvas.offsetLeft + 'px';
      line.style.top = y + 'px';
      line.style.width = w + 'px';
      line.style.height = '';
      line.className = 'up-down';
    }
  }
  window.addEventListener('resize', draw);
  document.addEventListener('fullscreenchange', draw);

  window.pembolAccess = {
    // The way of clicking by the protocol's names: 'mouse', 'keyboard' or 'scan', and the scanning speed.
    input: function () { return choice.startsWith('scan-') ? 'scan' : choice; },
    speed: function () { return choice.startsWith('scan-') ? choice.slice(5) : 'medium'; },
    scanning: function () { return choice.startsWith('scan-'); },
    onChange: function (listener) { listeners.push(listener); },
    // The program placed its pointer at screen pixel (x, y).
    pointer: function (x, y, scanPhase) {
      at = { x: x, y: y };
      phase = scanPhase;
      draw();
    },
    refresh: function (scanPhase) {
      if (scanPhase === phase) return;
      phase = scanPhase;
      draw();
    },
    visible: function (visible) {
      shown = visible;
      draw();
    },
    // Where the drawn pointer's middle is on the page, or null when it is not drawn.
    drawnAt: function () {
      if (mark.hidden) return null;
      const r = mark.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    },
  };
})();
