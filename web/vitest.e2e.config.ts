import { defineConfig } from 'vitest/config';

// The end-to-end run drives the built page (dist/) in Chromium from Node.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
