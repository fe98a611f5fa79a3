import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { afterEach, beforeAll, expect, test } from 'vitest';
import { starterPatch } from '../src/lib/patch/records';
import type { Patch } from '../src/lib/patch/types';
import { buildEditorsFixture, FIXTURE_DIST } from './fixtureBuild';
import { openEditor, type Editor } from './harness';
import { runningPlugin } from './standIn';

const ARTIFACTS = resolve(import.meta.dirname, '../test-results/e2e');

let editor: Editor | undefined;
beforeAll(async () => {
  await buildEditorsFixture();
  await mkdir(ARTIFACTS, { recursive: true });
}, 120_000);
afterEach(async () => {
  await editor?.close();
  editor = undefined;
});

/** The editors page on a patch: source 0 and the given output in their panels. */
async function open(patch: Patch = starterPatch(), output = 0) {
  editor = await openEditor(
    runningPlugin(),
    { 'korvane.zentrel.patch': JSON.stringify(patch) },
    { root: FIXTURE_DIST, search: `?source=0&output=${output}` },
  );
  await expect.poll(() => editor!.page.getByRole('heading', { name: `Out ${output + 1}` }).isVisible()).toBe(true);
  return editor;
}

/** The patches the plug-in stand-in was sent, oldest first. */
const sentPatches = ({ calls }: Editor): Patch[] =>
  calls.filter((call) => call.cmd === 'set_patch').map((call) => JSON.parse(call.args.patch as string));
const lastPatch = (e: Editor) => sentPatches(e).at(-1)!;

async function boxOf(e: Editor, locator: ReturnType<Editor['page']['getByRole']>) {
  const box = await locator.boundingBox();
  if (!box) throw new Error('not on the page');
  return box;
}

test('dragging the depth slider sends the patch while it moves and a rounded value at the end', async () => {
  const e = await open();
  const { page } = e;
  const slider = page.getByRole('slider', { name: 'Depth (negative inverts)' });
  const box = await boxOf(e, slider);
  const y = box.y + box.height / 2;
  const before = sentPatches(e).length;

  // Pressing three quarters across a bipolar slider sets +0.5; moving a tenth of its width adds 0.2.
  await page.mouse.move(box.x + box.width * 0.75, y);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.8, y, { steps: 4 });
  await page.mouse.move(box.x + box.width * 0.853, y, { steps: 4 });
  await expect.poll(() => sentPatches(e).length).toBeGreaterThan(before + 3);
  await page.mouse.up();

  await expect.poll(() => lastPatch(e).sources[0].depth).toBe(0.71);
  expect(await slider.getAttribute('aria-valuetext')).toBe('+71%');
  await page.locator('#source-editor').screenshot({ path: resolve(ARTIFACTS, 'source-editor.png') });
});

test('a fast stroke on the drawing pad fills a straight line, and the right edge writes the last point', async () => {
  const e = await open();
  const { page } = e;
  await page.getByRole('radio', { name: 'Drawn' }).click();
  const pad = page.getByLabel('Draw the shape: drag across to set each point');
  const box = await boxOf(e, pad);
  const x = (index: number) => box.x + ((index + 0.2) / 64) * box.width;
  const y = (value: number) => box.y + ((1 - value) / 2) * box.height;

  await page.mouse.move(x(10), y(-0.5));
  await page.mouse.down();
  await page.mouse.move(x(20), y(0.5));
  await page.mouse.up();
  await expect.poll(() => lastPatch(e).sources[0].shape.table?.[20]).toBeCloseTo(0.5, 1);
  const table = lastPatch(e).sources[0].shape.table!;
  for (let k = 10; k <= 20; k++) {
    expect(table[k], `index ${k}`).toBeCloseTo(table[10] + ((table[20] - table[10]) * (k - 10)) / 10, 5);
  }
  expect(table[10]).toBeCloseTo(-0.5, 1);
  expect(table[21]).toBeCloseTo(Math.sin((2 * Math.PI * 21) / 64), 5);

  await page.mouse.move(box.x + box.width - 1, y(0.9));
  await page.mouse.down();
  await page.mouse.up();
  await expect.poll(() => lastPatch(e).sources[0].shape.table?.[63]).toBeCloseTo(0.9, 1);
  await page.locator('#source-editor').screenshot({ path: resolve(ARTIFACTS, 'drawn-source.png') });
});

test('the output editor warns of a shared pitch bend, clamps a typed channel and switches to notes', async () => {
  const patch = starterPatch();
  patch.outputs[0] = { ...patch.outputs[0], dest: { kind: 'midiNote' } };
  patch.outputs[1] = { ...patch.outputs[1], message: 'bend' };
  const e = await open(patch, 1);
  const { page } = e;
  const warning = page.getByText(
    'Out 1 also bends channel 1, and a channel has one pitch bend: choose another channel for one of them.',
  );
  expect(await warning.isVisible()).toBe(true);
  await page.screenshot({ path: resolve(ARTIFACTS, 'editors.png') });

  const channel = page.getByRole('spinbutton', { name: 'MIDI channel' });
  await channel.fill('20');
  await channel.press('Enter');
  await expect.poll(() => channel.inputValue()).toBe('16');
  await expect.poll(() => lastPatch(e).outputs[1].channel).toBe(15);
  expect(await warning.count()).toBe(0);

  await page.getByRole('radio', { name: 'MIDI note' }).click();
  await expect.poll(() => lastPatch(e).outputs[1].dest).toEqual({ kind: 'midiNote' });
  expect(lastPatch(e).outputs[1].volts).toEqual([-1, 1]);
  const range = page.getByRole('combobox', { name: 'Note range' });
  expect(await range.evaluate((select) => (select as HTMLSelectElement).selectedOptions[0].text)).toBe(
    'C3 to C5 (2 octaves)',
  );
  await page.getByRole('combobox', { name: 'Scale' }).selectOption('minor');
  await page.getByRole('button', { name: 'More' }).click();
  await page.locator('#output-editor').screenshot({ path: resolve(ARTIFACTS, 'output-editor.png') });
});

test('a CV output from elsewhere shows its jack and opens the interface dialog', async () => {
  const patch = starterPatch();
  patch.outputs[3] = {
    ...patch.outputs[3],
    dest: { kind: 'cv', port: { type: 'channel', index: 2 } },
    quantize: { scale: 'major', root: 0 },
  };
  const e = await open(patch, 3);
  const { page } = e;
  expect(await page.getByRole('combobox', { name: 'Jack' }).textContent()).toContain('Channel 3 (not connected)');
  await page.locator('#output-editor').screenshot({ path: resolve(ARTIFACTS, 'cv-output.png') });
  await page.getByRole('button', { name: 'Change' }).click();
  const dialog = page.getByRole('dialog', { name: 'CV interface' });
  expect(await dialog.getByText('Looking for audio interfaces.').isVisible()).toBe(true);
  await page.screenshot({ path: resolve(ARTIFACTS, 'cv-interface.png') });
  await dialog.getByRole('button', { name: 'Done' }).click();
  expect(await dialog.count()).toBe(0);
});

test('a Field source shows its motions three to a row, and a tip opens beside its button', async () => {
  const e = await open();
  const { page } = e;
  await page.getByRole('radio', { name: 'Field' }).click();
  await page.getByRole('radio', { name: 'Cells' }).click();
  expect(await page.getByRole('slider', { name: 'Size' }).isVisible()).toBe(true);
  await expect.poll(() => lastPatch(e).sources[0].shape).toEqual({ kind: 'field', motion: 'cells' });

  const controls = page.getByRole('heading', { name: 'Field controls' }).locator('..');
  const tip = controls.getByRole('button', { name: 'What this does' });
  await tip.hover();
  const bubble = page.getByRole('tooltip');
  expect((await bubble.textContent())?.trim()).toMatch(/^Cells: Drifting cells/);
  const [button, box] = [await tip.boundingBox(), await bubble.boundingBox()];
  expect(box!.y).toBeCloseTo(button!.y + button!.height + 6, 0);
  expect(box!.width).toBe(260);
  await page.locator('#source-editor').screenshot({ path: resolve(ARTIFACTS, 'field-source.png') });
});
