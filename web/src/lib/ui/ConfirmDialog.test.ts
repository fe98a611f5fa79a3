import { fireEvent, render, screen } from '@testing-library/svelte';
import { expect, test } from 'vitest';
import ConfirmDialog from './ConfirmDialog.svelte';

function ask() {
  const events: string[] = [];
  render(ConfirmDialog, {
    title: 'Start a new patch?',
    message: 'This discards this unsaved patch. Save first if you want to keep it.',
    confirm: 'New patch',
    onconfirm: () => events.push('confirm'),
    onclose: () => events.push('close'),
  });
  return { events, dialog: screen.getByRole('dialog', { name: 'Start a new patch?' }) };
}

test('shows the question as a modal dialog with its message', () => {
  const { dialog } = ask();
  expect(dialog.getAttribute('aria-modal')).toBe('true');
  expect(screen.getByText('This discards this unsaved patch. Save first if you want to keep it.').tagName).toBe('P');
  expect(screen.getByRole('button', { name: 'Close' }).title).toBe('Close (Esc)');
});

test('the confirm button runs the action, then closes', async () => {
  const { events } = ask();
  await fireEvent.click(screen.getByRole('button', { name: 'New patch' }));
  expect(events).toEqual(['confirm', 'close']);
});

test.each([
  ['Cancel', () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
  ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
])('%s closes without the action', async (_, act) => {
  const { events } = ask();
  await act();
  expect(events).toEqual(['close']);
});

test('a press on the backdrop does nothing', async () => {
  const { events, dialog } = ask();
  await fireEvent.pointerDown(dialog.parentElement!);
  await fireEvent.click(dialog.parentElement!);
  expect(events).toEqual([]);
});
