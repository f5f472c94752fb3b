// `make demo`: the stand-in service where VELMORA_API_URL points, the built interface for a
// browser, and the program itself when there is one and a display to show it on.
import { spawn } from 'node:child_process'
import { existsSync } from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { startFakeService } from './server.js'
import { serveDist } from './static.js'
import { SEEDED_USERS } from './resources/users.js'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
const apiUrl = new URL(process.env.VELMORA_API_URL || 'http://127.0.0.1:8000')
if (apiUrl.protocol !== 'http:' || !['127.0.0.1', 'localhost'].includes(apiUrl.hostname)) {
  console.error(`demo: VELMORA_API_URL must be a loopback http address (got ${apiUrl.href})`)
  process.exit(2)
}

let service
try {
  service = await startFakeService({ port: Number(apiUrl.port || 80), log: process.argv.includes('--log') })
} catch (error) {
  console.error(`demo: cannot listen on ${apiUrl.host}: ${error.message}`)
  process.exit(1)
}
const site = await serveDist(path.join(root, 'dist'))

console.log(`Stand-in REST service: ${service.url}/api`)
console.log(`Interface in a browser: ${site.origin}/`)
console.log('Users (username / password):')
for (const user of SEEDED_USERS) console.log(`  ${user.username} / ${user.password}  (${user.name})`)

async function stop(code = 0) {
  await site.close()
  await service.close()
  process.exit(code)
}
process.on('SIGINT', () => stop(0))
process.on('SIGTERM', () => stop(0))

const program = path.join(root, 'build', 'velmora')
if (process.argv.includes('--browser-only')) {
  console.log('Press Ctrl+C to stop.')
} else if (!existsSync(program)) {
  console.log(`${program} is not built; the browser address above works alone. Press Ctrl+C to stop.`)
} else if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
  console.log('No display: start the program with `xvfb-run make demo`, or use the browser address. Press Ctrl+C to stop.')
} else {
  const child = spawn(program, [], { stdio: 'inherit' })
  child.on('exit', (code) => stop(code ?? 0))
}
