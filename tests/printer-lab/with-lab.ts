// Runs one command with CUPS_SERVER pointing at a fresh printer lab (both queues, the cash box as
// default), then stops the lab:  npx vite-node tests/printer-lab/with-lab.ts -- COMMAND [ARGS...]
import { spawn } from 'node:child_process'

import { CASHBOX, KITCHEN, startPrinterLab } from './lab'

const given = process.argv.slice(2)
const [command, ...args] = given[0] === '--' ? given.slice(1) : given
if (!command) {
  console.error('usage: with-lab.ts -- COMMAND [ARGS...]')
  process.exit(2)
}
const lab = await startPrinterLab({ queues: [CASHBOX, KITCHEN], defaultQueue: CASHBOX })
let code = 1
try {
  const child = spawn(command, args, { env: lab.env, stdio: 'inherit' })
  code = await new Promise<number>((resolve) => {
    child.once('exit', (status) => resolve(status ?? 1))
    child.once('error', () => resolve(127))
  })
} finally {
  await lab.stop()
}
process.exit(code)
