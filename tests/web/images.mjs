// Images for "Make a page", drawn by the browser itself: a line drawing (a
// house with a roof beside a ball) as a PNG, the same drawing as a phone
// would store it turned (its pixels a quarter turn anticlockwise, and an EXIF
// orientation 6 in an APP1 segment put in by hand, as a camera writes it) as
// a JPEG, and a 12-megapixel photo of a pen drawing on paper lying on a table.

// The drawing's size and the middle of each of its four areas, in its pixels.
export const DRAWING = { width: 600, height: 400 };
export const AREAS = {
  house: { x: 160, y: 270 },
  roof: { x: 160, y: 120 },
  ball: { x: 440, y: 250 },
  background: { x: 320, y: 60 },
};

// Runs in the page: draws the drawing on a new canvas.
function drawingCanvasSource() {
  return function drawingCanvas(width, height) {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    const g = c.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, width, height);
    g.strokeStyle = '#000';
    g.lineWidth = 5;
    g.lineJoin = 'round';
    g.strokeRect(60, 150, 200, 200);
    g.beginPath();
    g.moveTo(40, 150);
    g.lineTo(160, 40);
    g.lineTo(280, 150);
    g.closePath();
    g.stroke();
    g.beginPath();
    g.arc(440, 250, 100, 0, 2 * Math.PI);
    g.stroke();
    return c;
  };
}

async function inPage(page, body, arg) {
  const b64 = await page.evaluate(async ([drawingSource, bodySource, a]) => {
    const drawingCanvas = (0, eval)('(' + drawingSource + ')')();
    const blob = await (0, eval)('(' + bodySource + ')')(drawingCanvas, a);
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, [drawingCanvasSource.toString(), body.toString(), arg]);
  return Buffer.from(b64, 'base64');
}

export function drawingPng(page) {
  return inPage(page, async function (drawingCanvas, size) {
    const c = drawingCanvas(size.width, size.height);
    return new Promise((resolve) => c.toBlob(resolve, 'image/png'));
  }, DRAWING);
}

// The drawing stored a quarter turn anticlockwise, as a JPEG; with
// `orientation` its EXIF says how to turn it back (6: a quarter turn
// clockwise), without it the file has no EXIF.
export async function turnedJpeg(page, orientation) {
  const jpeg = await inPage(page, async function (drawingCanvas, size) {
    const upright = drawingCanvas(size.width, size.height);
    const c = document.createElement('canvas');
    c.width = size.height;
    c.height = size.width;
    const g = c.getContext('2d');
    g.translate(0, size.width);
    g.rotate(-Math.PI / 2);
    g.drawImage(upright, 0, 0);
    return new Promise((resolve) => c.toBlob(resolve, 'image/jpeg', 0.95));
  }, DRAWING);
  return orientation ? withOrientation(jpeg, orientation) : jpeg;
}

// A JPEG with an APP1 segment holding an EXIF block whose one tag is the
// orientation, put in after the start of image and the JFIF segment.
export function withOrientation(jpeg, orientation) {
  if (jpeg[0] !== 0xff || jpeg[1] !== 0xd8) throw new Error('not a JPEG');
  let at = 2;
  if (jpeg[2] === 0xff && jpeg[3] === 0xe0) at = 4 + jpeg.readUInt16BE(4);
  const tiff = Buffer.from([
    0x4d, 0x4d, 0x00, 0x2a, 0x00, 0x00, 0x00, 0x08,  // big-endian TIFF, the first directory at 8
    0x00, 0x01,                                      // one entry
    0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,  // Orientation, SHORT, one value
    0x00, orientation, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,                          // no further directory
  ]);
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const segment = Buffer.alloc(4);
  segment.writeUInt16BE(0xffe1, 0);
  segment.writeUInt16BE(body.length + 2, 2);
  return Buffer.concat([jpeg.subarray(0, at), segment, body, jpeg.subarray(at)]);
}

// A 4000 x 3000 photo: a cream sheet, a little turned, with the drawing in
// pen on it, lying on a dark wooden table, lit from one side, a phone's soft
// shadow across the sheet's bottom right corner, with the sensor's noise;
// as a camera's JPEG.
export function photo12mp(page) {
  return inPage(page, async function (drawingCanvas, size) {
    const W = 4000, H = 3000;
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const g = c.getContext('2d');
    g.fillStyle = '#4a3526';
    g.fillRect(0, 0, W, H);
    g.save();
    g.translate(W / 2, H / 2);
    g.rotate(0.05);
    g.fillStyle = '#f3ecd9';
    g.fillRect(-1500, -1060, 3000, 2120);
    const drawing = drawingCanvas(size.width, size.height);
    g.globalCompositeOperation = 'multiply';
    g.drawImage(drawing, -1350, -900, 2700, 1800);
    g.restore();
    const light = g.createLinearGradient(0, 0, W, 0);
    light.addColorStop(0, 'rgba(255,255,255,0)');
    light.addColorStop(1, 'rgba(0,0,0,0.25)');
    g.globalCompositeOperation = 'source-over';
    g.fillStyle = light;
    g.fillRect(0, 0, W, H);
    const shadow = g.createRadialGradient(3300, 2500, 500, 3300, 2500, 900);
    shadow.addColorStop(0, 'rgba(0,0,0,0.4)');
    shadow.addColorStop(1, 'rgba(0,0,0,0)');
    g.fillStyle = shadow;
    g.fillRect(0, 0, W, H);
    const data = g.getImageData(0, 0, W, H);
    const d = data.data;
    let seed = 12345;
    for (let i = 0; i < d.length; i += 4) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const n = ((seed >>> 16) & 15) - 8;
      d[i] += n; d[i + 1] += n; d[i + 2] += n;
    }
    g.putImageData(data, 0, 0);
    return new Promise((resolve) => c.toBlob(resolve, 'image/jpeg', 0.9));
  }, DRAWING);
}
