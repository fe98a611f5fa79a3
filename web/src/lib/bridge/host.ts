declare global {
  interface Window {
    /** Set to true by the plug-in's document-creation script. */
    __KORVANE_PLUGIN__?: unknown;
    /** The web view's message channel to the plug-in. */
    ipc?: { postMessage(text: string): void };
    /** Where the plug-in delivers its replies and events. */
    __kvPlugin?: { receive(message: unknown): void };
  }
}

/** Whether the page runs inside the plug-in's web view; fixed when the page script loads. */
export const inPlugin: boolean = window.__KORVANE_PLUGIN__ === true;
