import { round } from '../number/round';

/** A fraction as a whole percentage: "25%" for 0.25. */
export const percentText = (value: number) => `${round(value * 100)}%`;
