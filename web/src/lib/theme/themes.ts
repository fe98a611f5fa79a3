export type ThemeId = 'midnight' | 'graphite' | 'violet' | 'amber' | 'daylight' | 'paper';

export interface Theme {
  id: ThemeId;
  name: string;
  dark: boolean;
  /** Background, panel, accent and second accent, for the theme's swatch. */
  swatch: readonly [string, string, string, string];
}

/** The page's colour themes, in the order of the Settings dialog. */
export const themeList: readonly Theme[] = [
  { id: 'midnight', name: 'Midnight', dark: true, swatch: ['#0e1013', '#1b1f26', '#5ef0c0', '#ffb454'] },
  { id: 'graphite', name: 'Graphite', dark: true, swatch: ['#121314', '#202224', '#6aa8ff', '#ff9f6b'] },
  { id: 'violet', name: 'Violet', dark: true, swatch: ['#110f17', '#201d2b', '#b68cff', '#5ee6ff'] },
  { id: 'amber', name: 'Amber CRT', dark: true, swatch: ['#0b0906', '#1c1710', '#ffb000', '#ff5e3a'] },
  { id: 'daylight', name: 'Daylight', dark: false, swatch: ['#f3f4f6', '#ffffff', '#0f9d76', '#d9822b'] },
  { id: 'paper', name: 'Paper', dark: false, swatch: ['#f4efe6', '#fffaf2', '#2d5bd7', '#c2410c'] },
];
