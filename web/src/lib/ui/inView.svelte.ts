import { untrack } from 'svelte';
import type { Attachment } from 'svelte/attachments';

/**
 * Whether an element is in view: not scrolled out of sight, not inside a collapsed panel. What
 * changes every frame is shown only while in view, so that the browser has nothing to lay out or
 * paint for the rest of a long list.
 */
export class InView {
  current = $state(true);

  readonly attach: Attachment<Element> = (element) => {
    const viewer = new IntersectionObserver((entries) => {
      this.current = entries.at(-1)?.isIntersecting ?? this.current;
    });
    viewer.observe(element);
    return () => viewer.disconnect();
  };

  /**
   * `read()`, followed while in view; out of view, the value it had when the element left and
   * nothing that makes the reader run again until it is back.
   */
  follow<T>(read: () => T): T {
    return this.current ? read() : untrack(read);
  }
}
