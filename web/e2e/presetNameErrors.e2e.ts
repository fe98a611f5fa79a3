import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { openEditor, type Editor } from './harness';
import { runningPlugin } from './standIn';

const ARTIFACTS = resolve(import.meta.dirname, '../test-results/e2e');

let editor: Editor | undefined;
afterEach(async () => {
  await editor?.close();
  editor = undefined;
});

test('a preset name the plug-in couldn’t read is refused in the save dialog at once, and nothing is sent', async () => {
  editor = await openEditor(runningPlugin(8));
  const { page, calls } = editor;
  await mkdir(ARTIFACTS, { recursive: true });

  await page.getByRole('tree', { name: 'Presets' }).getByRole('button', { name: 'Save as a preset' }).click();
  const dialog = page.getByRole('dialog', { name: 'Save preset' });
  // Half of a surrogate pair, as pasting part of an emoji can leave it; no key types it.
  await dialog.getByRole('textbox', { name: 'Preset name' }).evaluate((input: HTMLInputElement) => {
    input.value = 'Drums \uD83E';
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await dialog.getByRole('button', { name: 'Save' }).click();
  const refusal = dialog.getByText(
    'The text holds a broken character (half of a surrogate pair) that the plugin can’t read: type it again',
  );
  await expect.poll(() => refusal.isVisible()).toBe(true);
  expect(calls.filter((call) => call.cmd === 'preset_write')).toEqual([]);
  await dialog.screenshot({ path: resolve(ARTIFACTS, 'preset-name-unreadable.png') });
});
