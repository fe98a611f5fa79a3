import { afterEach, expect, test } from 'vitest';
import { takeFocus } from './takeFocus';

afterEach(() => document.body.replaceChildren());

/** A page with a button outside any dialog, and a dialog holding a button and the field. */
function page(fieldInDialog: boolean) {
  document.body.innerHTML = `
    <button id="opener">Open</button>
    <div role="dialog"><button id="inside">Inside</button></div>
    <input id="field" />`;
  const field = document.getElementById('field')!;
  if (fieldInDialog) document.querySelector('[role="dialog"]')!.append(field);
  return { field, focus: (id: string) => document.getElementById(id)!.focus() };
}

test.each([
  ['the button that opened the dialog', 'opener', true, 'field'],
  ['nothing', null, true, 'field'],
  ['another element of the dialog', 'inside', true, 'inside'],
  ['an element of some dialog, for a field outside any', 'inside', false, 'field'],
])('with the focus on %s, the field ends with the focus: %s', (_, focused, fieldInDialog, holder) => {
  const { field, focus } = page(fieldInDialog);
  if (focused) focus(focused);
  takeFocus(field);
  expect(document.activeElement?.id).toBe(holder);
});
