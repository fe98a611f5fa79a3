import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { starterPatch } from '../src/lib/patch/records';
import { openEditor, type Editor } from './harness';
import { runningPlugin } from './standIn';

const ARTIFACTS = resolve(import.meta.dirname, '../test-results/e2e');

let editor: Editor | undefined;
afterEach(async () => {
  await editor?.close();
  editor = undefined;
});

const preset = (tempo: number) => JSON.stringify({ ...starterPatch(), tempo });

test('the presets panel lists the plug-in’s presets, saves the patch as a new one and renames one', async () => {
  const standIn = runningPlugin(8, {
    Bass: preset(90),
    'Slow drift over the whole song, with a long name': preset(60),
    arp: preset(128),
  });
  editor = await openEditor(standIn);
  const { page, calls } = editor;
  await mkdir(ARTIFACTS, { recursive: true });

  const tree = page.getByRole('tree', { name: 'Presets' });
  // Each item's own row, without the source list the open item holds.
  const items = async () =>
    (await tree.locator('[role="treeitem"] > .row').allTextContents()).map((text) => text.replace(/\s+/g, ' ').trim());
  await expect.poll(items).toEqual(['Untitled unsaved', 'arp', 'Bass', 'Slow drift over the whole song, with a long name']);
  await page.screenshot({ path: resolve(ARTIFACTS, 'presets-start.png'), clip: { x: 0, y: 0, width: 400, height: 260 } });

  // Save the unsaved patch: the dialog warns before replacing a preset whose name differs in case.
  await tree.getByRole('button', { name: 'Save as a preset' }).click();
  const dialog = page.getByRole('dialog', { name: 'Save preset' });
  const field = dialog.getByRole('textbox', { name: 'Preset name' });
  // The button that opened the dialog keeps the focus, so the field takes it only when clicked.
  await field.click();
  await page.keyboard.type('bass');
  expect(await dialog.getByText('A preset called “bass” exists: saving replaces it.').isVisible()).toBe(true);
  await page.screenshot({ path: resolve(ARTIFACTS, 'presets-save.png') });

  await field.fill('  Night pad ');
  await page.keyboard.press('Enter');
  await expect.poll(() => dialog.count()).toBe(0);
  await expect.poll(items).toEqual(['arp', 'Bass', 'Night pad', 'Slow drift over the whole song, with a long name']);
  expect(calls.filter((call) => call.cmd === 'preset_write').map((call) => call.args.name)).toEqual(['Night pad']);
  expect((await tree.getByRole('treeitem', { selected: true }).locator('.row').textContent())?.trim()).toBe('Night pad');

  // Rename by keyboard: the field replaces the name and takes the focus.
  const bassRow = tree.getByRole('treeitem', { name: /Bass/ });
  await bassRow.hover();
  await bassRow.getByRole('button', { name: 'Rename Bass' }).click();
  const rename = tree.getByRole('textbox', { name: 'Preset name' });
  await expect.poll(() => rename.evaluate((input) => input === document.activeElement)).toBe(true);
  await page.keyboard.press('Control+A');
  await page.keyboard.type('Sub bass');
  await page.keyboard.press('Enter');
  await expect.poll(items).toEqual(['arp', 'Night pad', 'Slow drift over the whole song, with a long name', 'Sub bass']);

  // A taken name is refused in the panel's error line.
  const arpRow = tree.getByRole('treeitem', { name: /arp/ });
  await arpRow.hover();
  await arpRow.getByRole('button', { name: 'Rename arp' }).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('Sub bass');
  await page.keyboard.press('Enter');
  await expect.poll(() => page.getByText('There\'s already a preset called “Sub bass”').isVisible()).toBe(true);

  // The row actions show over the row the pointer is on.
  await tree.getByRole('treeitem', { name: /Slow drift/ }).hover();
  expect(await tree.getByRole('button', { name: /^Delete Slow drift/ }).isVisible()).toBe(true);
  await page.screenshot({ path: resolve(ARTIFACTS, 'presets-panel.png') });
});
