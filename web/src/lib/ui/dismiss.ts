import type { Attachment } from 'svelte/attachments';
import { focusGuard } from './focusGuard';

export interface DismissOptions {
  close: () => void;
  /** Close as well when the window is resized (a menu placed against the window). */
  onResize?: boolean;
}

/**
 * Closes an open menu on a pointer press outside the element it is attached to (its button and
 * the menu), and on Escape. A press that brings the window back to the front closes nothing.
 */
export function dismiss({ close, onResize = false }: DismissOptions): Attachment<HTMLElement> {
  return (element) => {
    const press = (event: PointerEvent) => {
      if (focusGuard.active || element.contains(event.target as Node)) return;
      close();
    };
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    window.addEventListener('pointerdown', press);
    window.addEventListener('keydown', key);
    if (onResize) window.addEventListener('resize', close);
    return () => {
      window.removeEventListener('pointerdown', press);
      window.removeEventListener('keydown', key);
      window.removeEventListener('resize', close);
    };
  };
}
