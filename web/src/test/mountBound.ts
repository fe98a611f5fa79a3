import { flushSync, mount, unmount, type Component } from 'svelte';
import { afterEach } from 'vitest';

const mounted: { component: Record<string, unknown>; target: HTMLElement }[] = [];

afterEach(() => {
  for (const { component, target } of mounted.splice(0)) {
    void unmount(component);
    target.remove();
  }
});

/**
 * Mounts a component with one prop bound to `box.value`, as a parent view binds it to a patch
 * field (a bound prop is a getter and a setter); the test reads the box to see what was written.
 */
// Any component: the test itself checks the props it passes.
export function mountBound<Props extends Record<string, any>>(
  of: Component<Props, any, any>,
  name: keyof Props & string,
  box: { value: unknown },
  props: Record<string, unknown> = {},
) {
  const target = document.body.appendChild(document.createElement('div'));
  const bound = {
    ...props,
    get [name]() {
      return box.value;
    },
    set [name](value: unknown) {
      box.value = value;
    },
  };
  const component = mount(of, { target, props: bound as unknown as Props });
  flushSync();
  mounted.push({ component, target });
  return target;
}
