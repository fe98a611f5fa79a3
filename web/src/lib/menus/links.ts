// The plug-in opens only addresses under its own site: these must stay under it.
export const HELP_LINK = 'https://korvane.app/zentrel/help/';
export const MAKER_LINK = 'https://korvane.app/';
