import { svelte } from '@sveltejs/vite-plugin-svelte';
import { svelteTesting } from '@testing-library/svelte/vite';
import { defineConfig } from 'vitest/config';

// The build goes to dist/: index.html and, under assets/, one script bundle and one style sheet
// with hashed names, which the plug-in embeds and serves from its own origin.
export default defineConfig({
  plugins: [svelte(), svelteTesting()],
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts'],
    setupFiles: ['src/test/setup.ts'],
    // The tests of the whole page render every panel in jsdom, which takes seconds on a busy machine.
    testTimeout: 15_000,
  },
});
