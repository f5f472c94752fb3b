// The print commands, run in-process, against a private CUPS scheduler.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'

import { CASHBOX, KITCHEN, startPrinterLab, type PrinterLab } from './lab'
import { expectedJob, probe, requireProbe } from './probe'

describe('print commands into the printer lab', () => {
  let lab: PrinterLab

  beforeAll(async () => {
    requireProbe()
    lab = await startPrinterLab({ queues: [CASHBOX, KITCHEN], defaultQueue: KITCHEN })
  })
  afterAll(async () => lab?.stop())
  afterEach(async () => {
    lab.jobs.length = 0
    await lab.admin('cancel', '-a', '-x').catch(() => undefined)
  })

  it('prints each copy as one raw job, byte for byte the job built in-process', async () => {
    const answer = await probe(lab.env, 'print_receipt', { text: 'A', copies: 2 })
    expect(answer).toEqual({ ok: true, value: 'Receipt printed successfully' })
    const jobs = await lab.waitForJobs(2)
    expect(jobs).toHaveLength(2)
    const expected = await expectedJob('receipt', 'A')
    expect(expected.length).toBe(26 + 72 * 39)
    expect(jobs[0].equals(expected)).toBe(true)
    expect(jobs[1].equals(expected)).toBe(true)
    expect(await lab.jobDetails(CASHBOX)).toEqual([
      { name: 'Velmora Receipt', format: 'application/vnd.cups-raw' },
      { name: 'Velmora Receipt', format: 'application/vnd.cups-raw' },
    ])
  })

  it('sends kitchen tickets to the kitchen queue without the extra feed', async () => {
    const markup = '#C##BIG#Stol 4\n#J#Osh\t2\n===========\n'
    const answer = await probe(lab.env, 'print_kitchen', { text: markup })
    expect(answer).toEqual({ ok: true, value: 'Kitchen order printed successfully' })
    const [job] = await lab.waitForJobs(1)
    expect(job.equals(await expectedJob('kitchen', markup))).toBe(true)
    expect(job.subarray(-5)).toEqual(Buffer.from([0x0a, 0x1d, 0x56, 0x42, 0x03]))
    expect(await lab.jobDetails(KITCHEN)).toEqual([{ name: 'Velmora Receipt', format: 'application/vnd.cups-raw' }])
  })

  it('renders but sends nothing for zero copies', async () => {
    const before = await lab.jobCount()
    const answer = await probe(lab.env, 'print_receipt', { text: 'A', copies: 0 })
    expect(answer).toEqual({ ok: true, value: 'Receipt printed successfully' })
    expect(await lab.jobCount()).toBe(before)
    expect(await lab.settle()).toHaveLength(0)
  })

  it('names the queue that does not exist, and the other queue still prints', async () => {
    await lab.removeQueue(KITCHEN)
    try {
      expect(await probe(lab.env, 'print_kitchen', { text: 'A' })).toEqual({
        ok: false,
        error: 'Failed to open printer: VELMORA_KITCHEN',
      })
      expect(await probe(lab.env, 'print_receipt', { text: 'A' })).toEqual({ ok: true, value: 'Receipt printed successfully' })
      expect(await lab.waitForJobs(1)).toHaveLength(1)
    } finally {
      await lab.addQueue(KITCHEN)
      await lab.setDefault(KITCHEN)
    }
  })

  it('reports a queue that rejects jobs', async () => {
    await lab.admin('cupsreject', CASHBOX)
    try {
      const before = await lab.jobCount()
      expect(await probe(lab.env, 'print_receipt', { text: 'A', copies: 3 })).toEqual({
        ok: false,
        error: 'Failed to start document',
      })
      expect(await lab.jobCount()).toBe(before)
    } finally {
      await lab.admin('cupsaccept', CASHBOX)
    }
  })

  it('lists both queues with the default marked and their state', async () => {
    expect(await probe(lab.env, 'get_printers')).toEqual({
      ok: true,
      value: [
        { name: CASHBOX, is_default: false, status: 'idle' },
        { name: KITCHEN, is_default: true, status: 'idle' },
      ],
    })
    await lab.admin('cupsdisable', CASHBOX)
    try {
      const answer = await probe(lab.env, 'get_printers')
      expect(answer.ok && (answer.value as { status: string }[])[0].status).toBe('stopped')
    } finally {
      await lab.admin('cupsenable', CASHBOX)
    }
  })
})

describe('printing without a usable scheduler', () => {
  it('lists no printers on a scheduler without queues', async () => {
    requireProbe()
    const lab = await startPrinterLab()
    try {
      expect(await probe(lab.env, 'get_printers')).toEqual({ ok: true, value: [] })
      expect(await probe(lab.env, 'print_receipt', { text: 'A' })).toEqual({
        ok: false,
        error: 'Failed to open printer: VELMORA_CASHBOX',
      })
    } finally {
      await lab.stop()
    }
  })

  it('fails with the queue name and a listing failure when the scheduler is gone', async () => {
    requireProbe()
    const lab = await startPrinterLab({ queues: [CASHBOX] })
    const env = lab.env
    await lab.stop()
    expect(await probe(env, 'print_receipt', { text: 'A' })).toEqual({
      ok: false,
      error: 'Failed to open printer: VELMORA_CASHBOX',
    })
    const listed = await probe(env, 'get_printers')
    expect(listed.ok).toBe(false)
    expect(!listed.ok && listed.error).toMatch(/^Failed to list printers: \S/)
  })
})
