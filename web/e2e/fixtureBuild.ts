import { svelte } from '@sveltejs/vite-plugin-svelte';
import { resolve } from 'node:path';
import { build } from 'vite';

const WEB = resolve(import.meta.dirname, '..');

/** Where the editors fixture page is built: a page of its own, never part of the plug-in's. */
export const FIXTURE_DIST = resolve(WEB, 'test-results/fixture-dist');

/** Builds the page that shows the source list and the source and output editors side by side. */
export async function buildEditorsFixture(): Promise<void> {
  await build({
    configFile: false,
    root: resolve(WEB, 'e2e/fixture'),
    logLevel: 'warn',
    plugins: [svelte({ configFile: resolve(WEB, 'svelte.config.js') })],
    build: { outDir: FIXTURE_DIST, emptyOutDir: true },
  });
}
