/** Commands that take no arguments are sent with an empty object. */
export type NoArgs = Record<string, never>;

/** What `plugin_init` answers. */
export interface PluginInitReply {
  /** Always 0: the plug-in offers no CV channels. */
  cvChannels: number;
  /** The patch the plug-in stores, as parsed JSON in any older form; null when it stores none. */
  patch: unknown;
}

/** What `live_values` answers; a value the plug-in could not write as a number arrives as null. */
export interface LiveValuesReply {
  /** Every tap's current value, source-major. */
  sources: (number | null)[];
  /** Every output's current value. */
  outputs: (number | null)[];
  /** The whole frames gathered since the previous call, oldest first, in one flat list. */
  trace: (number | null)[];
}

/**
 * Every command the page sends to the plug-in, with its arguments and the value of a successful
 * reply. This map is the only place a command's name or its reply's shape is written down.
 */
export interface PluginCommands {
  plugin_init: { args: NoArgs; reply: PluginInitReply };
  set_patch: { args: { patch: string }; reply: null };
  restart: { args: NoArgs; reply: null };
  live_values: { args: NoArgs; reply: LiveValuesReply };
  zoom: { args: { scale: number }; reply: null };
  open_url: { args: { url: string }; reply: null };
  presets_list: { args: NoArgs; reply: string[] };
  /** The reply is the preset file's whole text, which the page parses. */
  preset_read: { args: { name: string }; reply: string };
  preset_write: { args: { name: string; patch: string }; reply: null };
  preset_delete: { args: { name: string }; reply: null };
  preset_rename: { args: { from: string; to: string }; reply: null };
}

export type CommandName = keyof PluginCommands;
export type ArgsOf<C extends CommandName> = PluginCommands[C]['args'];
export type ReplyOf<C extends CommandName> = PluginCommands[C]['reply'];

/** The arguments after the command's name: optional exactly when the command takes none. */
export type CallArgs<C extends CommandName> =
  ArgsOf<C> extends NoArgs ? [args?: NoArgs] : [args: ArgsOf<C>];
