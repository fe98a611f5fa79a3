import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import type { Editor } from './harness';

/** Where end-to-end runs leave their screenshots. */
export const ARTIFACTS = resolve(import.meta.dirname, '../test-results/e2e');

type Page = Editor['page'];
export type Box = { x: number; y: number; width: number; height: number };

/** Saves a screenshot of the whole window under the given name. */
export async function shot(page: Page, name: string): Promise<void> {
  await mkdir(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: resolve(ARTIFACTS, `${name}.png`) });
}

/** The box of the first element a selector finds. */
export const box = async (page: Page, selector: string): Promise<Box> =>
  (await page.locator(selector).first().boundingBox())!;

/** The boxes of every element a locator finds. */
export const boxes = async (locator: ReturnType<Page['locator']>): Promise<Box[]> =>
  Promise.all((await locator.all()).map(async (one) => (await one.boundingBox())!));

/** Whether a box lies wholly inside another (to the pixel's rounding). */
export const inside = (inner: Box, outer: Box): boolean =>
  inner.x >= outer.x - 0.5 &&
  inner.y >= outer.y - 0.5 &&
  inner.x + inner.width <= outer.x + outer.width + 0.5 &&
  inner.y + inner.height <= outer.y + outer.height + 0.5;
