// The program's page origin, and loopback origins for the browser tests and the dev server.
const ALLOWED = [/^velmora:\/\/localhost$/, /^http:\/\/127\.0\.0\.1(:\d+)?$/, /^http:\/\/localhost(:\d+)?$/]

export function corsHeaders(origin) {
  if (!origin || !ALLOWED.some((pattern) => pattern.test(origin))) return {}
  return {
    'Access-Control-Allow-Origin': origin,
    Vary: 'Origin',
    'Access-Control-Allow-Methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
    'Access-Control-Allow-Headers': 'Authorization, Content-Type, Accept, Accept-Language',
    'Access-Control-Max-Age': '600',
  }
}
