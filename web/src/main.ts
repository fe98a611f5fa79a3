import './styles/themes.css';
import './styles/base.css';
import './styles/controls.css';
import { mount } from 'svelte';
import App from './App.svelte';
import { inPlugin } from './lib/bridge/host';
import { callPlugin, installPluginBridge } from './lib/bridge/pluginBridge';
import { interfaceScale } from './lib/theme/interfaceScale.svelte';
import { themeStore } from './lib/theme/themeStore.svelte';

// The plug-in's replies must have somewhere to go before anything calls it.
installPluginBridge();

if (inPlugin) {
  // Inside the plug-in the web view itself zooms; its reply carries nothing.
  interfaceScale.setApplier((scale) => callPlugin('zoom', { scale }));
}
themeStore.apply();
interfaceScale.applyStored();

const target = document.getElementById('app');
if (target) mount(App, { target });
