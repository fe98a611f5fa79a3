import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { openEditor, type Editor } from './harness';
import { widthLimits } from '../src/lib/layout/layoutStore.svelte';
import { runningPlugin } from './standIn';

const ARTIFACTS = resolve(import.meta.dirname, '../test-results/e2e');

let editor: Editor | undefined;
afterEach(async () => {
  await editor?.close();
  editor = undefined;
});

async function shot(page: Editor['page'], name: string) {
  await mkdir(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: resolve(ARTIFACTS, `${name}.png`) });
}

const box = async (page: Editor['page'], selector: string) => (await page.locator(selector).first().boundingBox())!;
const storedLayout = (page: Editor['page']) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('korvane.zentrel.layout') ?? '{}'));

/** Whether a box lies wholly inside another (to the pixel's rounding). */
type Box = { x: number; y: number; width: number; height: number };
const inside = (inner: Box, outer: Box) =>
  inner.x >= outer.x - 0.5 &&
  inner.y >= outer.y - 0.5 &&
  inner.x + inner.width <= outer.x + outer.width + 0.5 &&
  inner.y + inner.height <= outer.y + outer.height + 0.5;

/** The boxes of every element a locator finds. */
const boxes = async (locator: ReturnType<Editor['page']['locator']>) =>
  Promise.all((await locator.all()).map(async (one) => (await one.boundingBox())!));

test.each([
  ['midnight', 1180, 760],
  ['midnight', 900, 560],
  ['paper', 1180, 760],
  ['paper', 900, 560],
])('in %s at %d × %d the whole page fits the window and every panel is usable', async (theme, width, height) => {
  editor = await openEditor(runningPlugin(), { 'korvane.theme': theme });
  const { page } = editor;
  await page.setViewportSize({ width, height });
  await expect.poll(() => page.getByRole('button', { name: 'Restart' }).isVisible()).toBe(true);
  expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe(theme);

  const top = await box(page, '.top');
  const bottom = await box(page, '.bottom');
  const left = await box(page, '.side.left');
  const right = await box(page, '.side.right');
  expect([top.y, top.height, bottom.height]).toEqual([0, 48, 52]);
  expect(bottom.y + bottom.height).toBe(height);
  expect(right.x + right.width).toBe(width);
  // Where the window leaves the centre too little, the side panels give way down to their
  // lower limits; a roomy window shows them at their stored widths.
  const [leftWidth, rightWidth] = width < 1000 ? [widthLimits.left[0], widthLimits.right[0]] : [250, 360];
  expect([left.width, right.width]).toEqual([leftWidth, rightWidth]);
  expect((await box(page, '.center')).width).toBe(width - leftWidth - rightWidth);
  expect((await box(page, '.side.left .panel')).width).toBe(leftWidth);
  expect((await box(page, '.side.right .panel')).width).toBe(rightWidth);
  // Nothing spills out of the window, and every top-bar control is in view.
  expect(await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight])).toEqual([width, height]);
  for (const name of ['Undo', 'Redo', 'New', 'Save', 'Help and about', 'Settings']) {
    const control = await page.getByRole('button', { name, exact: true }).boundingBox();
    expect(control!.x + control!.width, name).toBeLessThanOrEqual(width);
  }

  // The scope's legend shows all four taps, none cut off.
  const scope = await box(page, '.scope-panel');
  const legend = await box(page, '.scope-panel .legend');
  const entries = await boxes(page.locator('.scope-panel .legend li'));
  expect(entries).toHaveLength(4);
  for (const entry of entries) expect(inside(entry, legend) && inside(entry, scope)).toBe(true);

  // The routing view shows the first source row whole, with its four tap pickers, and the
  // first output card, without scrolling.
  const view = await box(page, '.lower .view');
  const pickers = await boxes(page.getByTitle(/^1 · Sine · [A-D] → /));
  expect(pickers).toHaveLength(4);
  for (const picker of pickers) expect(inside(picker, view)).toBe(true);
  expect(inside(await box(page, '.outputs .card'), view)).toBe(true);
  await shot(page, `page-${theme}-${width}x${height}`);

  // The modulation grid: its view switch and maximise button in view, its cells wide enough
  // to hit and drag (24 px, the least pointer target) and the first row's cells in view.
  await page.getByRole('tab', { name: 'Modulation' }).click();
  await page.getByRole('radio', { name: 'Grid' }).click();
  for (const control of [
    page.getByRole('radio', { name: 'Routes' }),
    page.getByRole('radio', { name: 'Grid' }),
    page.getByRole('button', { name: 'Maximize the modulation grid' }),
  ]) {
    expect(inside((await control.boundingBox())!, view)).toBe(true);
  }
  const cells = await boxes(page.getByRole('slider', { name: /^1 · Sine · A → / }));
  expect(cells.length).toBeGreaterThan(1);
  for (const cell of cells) {
    expect(cell.width).toBeGreaterThanOrEqual(24);
    expect(inside(cell, view)).toBe(true);
  }
  await shot(page, `grid-${theme}-${width}x${height}`);

  // The routes view: a new route's From and To lists wide enough to read (ten characters
  // beside the chevron), its amount and remove button in view.
  await page.getByRole('radio', { name: 'Routes' }).click();
  await page.getByRole('button', { name: 'Add modulation' }).click();
  for (const list of ['From', 'To']) {
    const at = (await page.getByRole('combobox', { name: list }).boundingBox())!;
    expect(at.width, list).toBeGreaterThanOrEqual(96);
    expect(inside(at, view), list).toBe(true);
  }
  expect(inside((await page.getByRole('slider', { name: /^1 · Sine · A → / }).boundingBox())!, view)).toBe(true);
  expect(inside((await page.getByRole('button', { name: 'Remove this modulation' }).boundingBox())!, view)).toBe(true);
  await shot(page, `routes-${theme}-${width}x${height}`);

  // The output editor fits its panel: its head's controls and the MIDI fields in view.
  await page.getByRole('tab', { name: 'Routing' }).click();
  await page.locator('.outputs .card').first().click();
  const panel = await box(page, '.side.right .panel');
  const editorControls = [
    page.getByRole('button', { name: 'Remove' }),
    page.getByRole('checkbox', { name: 'On', exact: true }),
    page.getByRole('combobox', { name: 'MIDI message' }),
    page.getByRole('spinbutton', { name: 'CC number' }),
    page.getByRole('spinbutton', { name: 'MIDI channel' }),
  ];
  for (const control of editorControls) {
    await control.scrollIntoViewIfNeeded();
    expect(inside((await control.boundingBox())!, panel)).toBe(true);
  }
  await page.locator('.side.right .editor').evaluate((editor) => editor.scrollTo(0, 0));
  await shot(page, `output-${theme}-${width}x${height}`);
});

test('the side panels collapse to rails and come back; a splitter drags the editor wider', async () => {
  editor = await openEditor(runningPlugin());
  const { page } = editor;
  await page.getByRole('button', { name: 'Hide editor' }).click();
  const rail = page.getByRole('button', { name: '1 · Sine', exact: true });
  await expect.poll(() => rail.isVisible()).toBe(true);
  expect(await rail.getAttribute('title')).toBe('Show 1 · sine');
  await expect.poll(async () => (await box(page, '.side.right')).width).toBe(34);
  expect((await storedLayout(page)).rightOpen).toBe(false);
  await shot(page, 'editor-collapsed');

  await rail.click();
  await expect.poll(async () => (await box(page, '.side.right')).width).toBe(360);
  await expect.poll(() => page.getByRole('button', { name: 'Hide editor' }).isVisible()).toBe(true);

  await page.getByRole('button', { name: 'Hide presets' }).click();
  const presetsRail = page.getByRole('button', { name: 'Presets', exact: true });
  await expect.poll(async () => (await box(page, '.side.left')).width).toBe(34);
  expect(await presetsRail.getAttribute('title')).toBe('Show presets');
  await presetsRail.click();
  await expect.poll(async () => (await box(page, '.side.left')).width).toBe(250);
  await expect.poll(() => page.getByRole('tree', { name: 'Presets' }).isVisible()).toBe(true);

  const handle = await box(page, '[role="separator"][aria-label="1 · Sine width"]');
  const x = handle.x + handle.width / 2;
  const y = handle.y + handle.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x - 20, y, { steps: 2 });
  await page.mouse.move(x - 50, y, { steps: 3 });
  await page.mouse.up();
  expect((await box(page, '.side.right')).width).toBe(410);
  expect((await storedLayout(page)).rightWidth).toBe(410);

  await page.mouse.move(x - 50, y);
  await page.mouse.down();
  await page.mouse.move(x - 400, y, { steps: 4 });
  await page.mouse.up();
  expect((await box(page, '.side.right')).width).toBe(520);
  await shot(page, 'editor-wide');
});

test('a tap is routed to an output through its picker, and Ctrl+Z takes the route back', async () => {
  editor = await openEditor(runningPlugin());
  const { page } = editor;
  const picker = page.getByTitle(/^1 · Sine · B → /);
  expect(await picker.textContent()).toContain('—');
  await picker.click();
  const menu = page.getByRole('menu', { name: '1 · Sine · B to' });
  await menu.getByRole('menuitemcheckbox', { name: /^Out 2/ }).click();
  expect(await menu.getByRole('menuitemcheckbox', { name: /^Out 2/ }).getAttribute('aria-checked')).toBe('true');
  await shot(page, 'picker-open');
  await page.keyboard.press('Escape');
  expect(await menu.count()).toBe(0);
  expect((await picker.textContent())?.trim()).toBe('Out 2');
  expect(await picker.getAttribute('title')).toBe('1 · Sine · B → Out 2 · CC 17. Click to choose');

  // The plug-in is sent the patch with the route, and after the undo the patch without it.
  const sentRoutes = () => {
    const sent = editor!.calls.filter((call) => call.cmd === 'set_patch').at(-1);
    return JSON.parse(String(sent?.args.patch ?? '{"routes": []}')).routes as { from: number; tap: number; index: number }[];
  };
  const routed = (routes: { from: number; tap: number; index: number }[]) =>
    routes.some((route) => route.from === 0 && route.tap === 1 && route.index === 1);
  expect(routed(sentRoutes())).toBe(true);

  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await picker.textContent())?.trim()).toBe('—');
  await expect.poll(() => routed(sentRoutes())).toBe(false);
});

test('a grid cell dragged to 30 % makes a route that Ctrl+Z takes back', async () => {
  editor = await openEditor(runningPlugin());
  const { page } = editor;
  await page.getByRole('tab', { name: 'Modulation' }).click();
  await page.getByRole('radio', { name: 'Grid' }).click();
  const cell = page.getByRole('slider', { name: '1 · Sine · A → 2 · Triangle Speed' });
  expect(await cell.getAttribute('aria-valuetext')).toBe('·');
  const at = (await cell.boundingBox())!;
  const y = at.y + at.height / 2;
  await page.mouse.move(at.x + at.width / 2, y);
  await page.mouse.down();
  await page.mouse.move(at.x + at.width * 0.6, y, { steps: 2 });
  await page.mouse.move(at.x + at.width * 0.65, y, { steps: 2 });
  await page.mouse.up();
  expect(await cell.getAttribute('aria-valuetext')).toBe('30');
  await shot(page, 'modulation-grid');
  await page.getByRole('radio', { name: 'Routes' }).click();
  expect(await page.getByRole('slider', { name: '1 · Sine · A → 2 · Triangle Speed' }).getAttribute('aria-valuetext')).toBe('+30%');
  await shot(page, 'modulation-routes');
  await page.getByRole('radio', { name: 'Grid' }).click();
  await page.getByRole('button', { name: 'Maximize the modulation grid' }).click();
  await shot(page, 'modulation-big-grid');
  await page.getByRole('button', { name: 'Done' }).click();

  await page.keyboard.press('Control+z');
  await expect.poll(() => cell.getAttribute('aria-valuetext')).toBe('·');
});
