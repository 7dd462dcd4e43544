// The screen's size on the page: the largest whole number of device pixels
// per screen pixel that fits beside the controls; below one, the screen
// shrinks to fit rather than being cut.
'use strict';

import { canvas, state, W, H } from './program.js';
import { controlsBar } from './ui.js';

export function fit() {
  const bar = controlsBar();
  const dpr = window.devicePixelRatio || 1;
  const aw = window.innerWidth;
  const ah = Math.max(1, window.innerHeight - bar.offsetHeight);
  const k = Math.floor(Math.min(aw * dpr / W, ah * dpr / H) + 1e-6);
  const scale = k >= 1 ? k / dpr : Math.min(aw / W, ah / H);
  canvas.style.width = (W * scale) + 'px';
  canvas.style.height = (H * scale) + 'px';
  state.scale = scale;
}

window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
if (window.ResizeObserver) new ResizeObserver(fit).observe(controlsBar());
fit();
