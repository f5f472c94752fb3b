// The one call the icon tests make of fontverter, which ships no types.
declare module 'fontverter' {
  export function convert(font: Uint8Array, toFormat: 'truetype' | 'woff' | 'woff2'): Promise<Uint8Array>
}
