/** Source slots of a patch. */
export const SOURCE_SLOTS = 16;
/** Taps of each source, A to D. */
export const TAPS = 4;
/** Output slots of a patch. */
export const OUTPUT_SLOTS = 64;
/** Values in one live frame: every tap of every source, source-major, then every output. */
export const FRAME_VALUES = SOURCE_SLOTS * TAPS + OUTPUT_SLOTS;
