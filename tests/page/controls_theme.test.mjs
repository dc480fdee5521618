// Form controls in both themes, the fonts the page takes on Linux, and the
// theme button before the core has loaded.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openPage, PAGE_URL } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function pageInTheme(theme) {
  const { page } = await openPage(browser);
  await page.evaluate((t) => { localStorage.setItem('dahua_theme', t); }, theme);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.evaluate(() => { document.getElementById('addWrap').open = true; });
  return page;
}

const styleOf = (page, selector) => page.evaluate((s) => {
  const c = getComputedStyle(document.querySelector(s));
  return { background: c.backgroundColor, color: c.color, border: c.borderTopColor, scheme: c.colorScheme };
}, selector);

// The ground colour of small areas of the page as Chromium paints them
// (native parts included), "r,g,b" each; areas are [x, y, width, height] in
// page pixels.
async function painted(page, areas) {
  const shot = (await page.screenshot()).toString('base64');
  return page.evaluate(async ([data, at]) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const canvas = new OffscreenCanvas(img.width, img.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    return at.map(([x, y, w, h]) => {
      const px = ctx.getImageData(x, y, w, h).data;
      const all = [];
      for (let i = 0; i < px.length; i += 4) all.push([px[i], px[i + 1], px[i + 2]]);
      // The median by brightness: the part's ground, not its marks.
      all.sort((a, b) => a[0] + a[1] + a[2] - (b[0] + b[1] + b[2]));
      return all[all.length >> 1].join(',');
    });
  }, [shot, areas]);
}

const lightness = (rgb) => {
  const [r, g, b] = rgb.split(',').map((v) => Number(v) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};

// The palette's field colours: --inbg, --text, --inb.
const FIELD = {
  light: { background: 'rgb(255, 255, 255)', color: 'rgb(26, 26, 26)', border: 'rgb(216, 219, 224)' },
  dark: { background: 'rgb(26, 29, 36)', color: 'rgb(230, 232, 236)', border: 'rgb(58, 65, 80)' },
};

test('drop-downs, number fields and check boxes take the palette of each theme', async () => {
  for (const theme of ['light', 'dark']) {
    const page = await pageInTheme(theme);
    for (const selector of ['#fType', '#genDelay', '#fName']) {
      assert.deepEqual(await styleOf(page, selector), { ...FIELD[theme], scheme: theme }, `${selector} in ${theme}`);
    }
    // An unticked box is a field; a ticked one is filled blue in both themes.
    const unticked = await styleOf(page, '#devGroup');
    assert.deepEqual({ background: unticked.background, border: unticked.border },
      { background: FIELD[theme].background, border: FIELD[theme].border }, `unticked box in ${theme}`);
    await page.evaluate(() => { document.getElementById('genWild').checked = true; });
    assert.equal((await styleOf(page, '#genWild')).background, 'rgb(74, 120, 208)');
    await page.close();
  }
});

test('what the engine paints itself follows the theme: the spinner, the drop-down, the boxes', async () => {
  const seen = {};
  for (const theme of ['light', 'dark']) {
    const page = await pageInTheme(theme);
    // The spinner shows while the pointer is over the number field.
    const box = await page.locator('#genDelay').boundingBox();
    await page.mouse.move(box.x + box.width - 10, box.y + box.height / 2);
    await page.waitForTimeout(300);
    const area = async (s, dx, dy, w, h) => {
      const r = await page.locator(s).boundingBox();
      return [Math.round(r.x + (dx < 0 ? r.width + dx : dx)), Math.round(r.y + r.height / 2 + dy), w, h];
    };
    // The spinner sits inside the field's right padding; the drop-down's
    // area lies between its text and its arrow; the box's is its inside.
    const points = { spinner: await area('#genDelay', -20, -8, 11, 16), select: await area('#fType', -36, -4, 6, 8),
      box: await area('#devGroup', 3, -4, 8, 8) };
    const colours = await painted(page, Object.values(points));
    seen[theme] = Object.fromEntries(Object.keys(points).map((k, i) => [k, colours[i]]));
    await page.close();
  }
  for (const part of Object.keys(seen.dark)) {
    assert.ok(lightness(seen.light[part]) > 0.7, `${part} light in the light theme: ${seen.light[part]}`);
    assert.ok(lightness(seen.dark[part]) < 0.3, `${part} dark in the dark theme: ${seen.dark[part]}`);
  }
});

test('on Linux the page takes the metric stand-ins of Arial and of a monospace, not a wider fallback', async () => {
  const { page } = await openPage(browser);
  const widths = await page.evaluate(() => {
    const ctx = document.createElement('canvas').getContext('2d');
    const width = (font, text) => { ctx.font = font; return Math.round(ctx.measureText(text).width * 10) / 10; };
    const select = document.getElementById('fType');
    const { fontSize, fontFamily } = getComputedStyle(select);
    const mono = getComputedStyle(document.getElementById('fPreview')).fontFamily;
    return Array.from(select.options, (o) => ({
      text: o.text,
      page: width(`${fontSize} ${fontFamily}`, o.text),
      arial: width(`${fontSize} "Liberation Sans"`, o.text),
      fallback: width(`${fontSize} "DejaVu Sans"`, o.text),
    })).concat([{
      text: '0120300101',
      page: width(`13px ${mono}`, '0120300101'),
      arial: width('13px "Liberation Mono"', '0120300101'),
      fallback: width('13px "DejaVu Sans Mono"', '0120300101'),
    }]);
  });
  assert.equal(widths.length, 9);
  for (const w of widths) {
    assert.equal(w.page, w.arial, `${w.text} takes the metric stand-in's room`);
    assert.notEqual(w.arial, w.fallback, `${w.text}: the fallback would measure differently`);
  }
  await page.close();
});

test('the theme button shows the stored theme before the core has loaded', async () => {
  for (const [stored, shown] of [['dark', '☀'], ['light', '🌙'], [null, '🌙']]) {
    const page = await browser.newPage();
    await page.goto(PAGE_URL);
    await page.evaluate((t) => (t ? localStorage.setItem('dahua_theme', t) : localStorage.removeItem('dahua_theme')), stored);
    // The core never finishes loading on this page.
    await page.addInitScript(() => {
      const never = () => new Promise(() => {});
      WebAssembly.instantiate = never;
      WebAssembly.instantiateStreaming = never;
    });
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.dataset.state ?? null, document.getElementById('btnTheme').textContent]),
      [null, shown], `stored ${stored}`);
    await page.close();
  }
});
