/**
 * The number typed into a field, or null when the field is empty or holds no finite number; the
 * field then shows `current` again. A NaN must never reach the patch: it is written to JSON as
 * null, which the plug-in refuses.
 */
export function enteredNumber(field: HTMLInputElement, current: number): number | null {
  const text = field.value.trim();
  const value = text === '' ? NaN : Number(text);
  if (Number.isFinite(value)) return value;
  field.value = String(current);
  return null;
}
