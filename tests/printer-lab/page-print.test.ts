// The print commands called from the real program's page, into a private CUPS scheduler.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'

import { startProgram, type Program } from '../shell/driver'
import { CASHBOX, KITCHEN, startPrinterLab, type PrinterLab } from './lab'
import { expectedJob, requireProbe } from './probe'

describe('printing from the page', () => {
  let lab: PrinterLab
  let program: Program

  beforeAll(async () => {
    requireProbe()
    lab = await startPrinterLab({ queues: [CASHBOX, KITCHEN], defaultQueue: CASHBOX })
    program = await startProgram({ env: { CUPS_SERVER: lab.socket } })
  })
  afterAll(async () => {
    await program?.close()
    await lab?.stop()
  })
  afterEach(async () => {
    lab.jobs.length = 0
    await lab.admin('cancel', '-a', '-x').catch(() => undefined)
  })

  it('prints two identical copies, byte for byte the job built in-process', async () => {
    const answer = await program.invoke('print_receipt', { options: { text: 'A', copies: 2 } })
    expect(answer).toEqual({ ok: true, value: 'Receipt printed successfully' })
    const jobs = await lab.waitForJobs(2)
    expect(jobs).toHaveLength(2)
    const expected = await expectedJob('receipt', 'A')
    expect(jobs[0].equals(expected)).toBe(true)
    expect(jobs[1].equals(expected)).toBe(true)
    expect((await lab.jobDetails(CASHBOX)).map((j) => j.name)).toEqual(['Velmora Receipt', 'Velmora Receipt'])
  })

  it('prints a whole receipt with logo and a kitchen ticket as the native side builds them', async () => {
    const receipt = '#LOGO#\n#C##BIG#VELMORA\n#J#Osh x2\t36 000\n================\n#J##B#Jami:\t#B#36 000\n'
    const ticket = '#C##BIG#Stol 4\n#J#Osh\t2\n'
    expect(await program.invoke('print_receipt', { options: [receipt, null] })).toEqual({
      ok: true,
      value: 'Receipt printed successfully',
    })
    const [printed] = await lab.waitForJobs(1)
    expect(printed.equals(await expectedJob('receipt', receipt))).toBe(true)
    expect(await program.invoke('print_kitchen', { options: { text: ticket } })).toEqual({
      ok: true,
      value: 'Kitchen order printed successfully',
    })
    const jobs = await lab.waitForJobs(2)
    expect(jobs[1].equals(await expectedJob('kitchen', ticket))).toBe(true)
  })

  it('sends nothing for zero copies and still answers success', async () => {
    const before = await lab.jobCount()
    expect(await program.invoke('print_receipt', { options: { text: 'A', copies: 0 } })).toEqual({
      ok: true,
      value: 'Receipt printed successfully',
    })
    expect(await lab.jobCount()).toBe(before)
    expect(await lab.settle()).toHaveLength(0)
  })

  it('fails the kitchen ticket without its queue while receipts still print', async () => {
    await lab.removeQueue(KITCHEN)
    try {
      expect(await program.invoke('print_kitchen', { options: { text: 'A' } })).toEqual({
        ok: false,
        error: 'Failed to open printer: VELMORA_KITCHEN',
        errorType: 'string',
      })
      expect(await program.invoke('print_receipt', { options: { text: 'A' } })).toEqual({
        ok: true,
        value: 'Receipt printed successfully',
      })
      expect(await lab.waitForJobs(1)).toHaveLength(1)
    } finally {
      await lab.addQueue(KITCHEN)
    }
  })

  it('gives the failure text of a queue that rejects jobs', async () => {
    await lab.admin('cupsreject', CASHBOX)
    try {
      expect(await program.invoke('print_receipt', { options: { text: 'A', copies: 2 } })).toEqual({
        ok: false,
        error: 'Failed to start document',
        errorType: 'string',
      })
      expect(await lab.settle()).toHaveLength(0)
    } finally {
      await lab.admin('cupsaccept', CASHBOX)
    }
  })

  it('lists both queues with the default marked', async () => {
    expect(await program.invoke('get_printers')).toEqual({
      ok: true,
      value: [
        { name: CASHBOX, is_default: true, status: 'idle' },
        { name: KITCHEN, is_default: false, status: 'idle' },
      ],
    })
  })
})
